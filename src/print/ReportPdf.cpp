/*
 * Lets a callback paint into a QPdfWriter on top of a QSaveFile, so the final name appears only
 * after the commit; failures come back as text.
 */
#include "print/ReportPdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

QString WriteA4Pdf(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        // The inner scope destroys the writer before the commit, so nothing still uses the file
        // when it is renamed.
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Corvane Scanner Client"));
        if (!paint(writer)) {
            // The temporary file is then discarded, and an earlier file at this path stays
            // untouched.
            file.cancelWriting();
            return QStringLiteral("the report could not be drawn");
        }
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

QString WriteReportPdf(const QString& path, const ChartReport& report, const ReportPictures& pictures) {
    if (report.pageCount() == 0) {
        return QStringLiteral("the report has no page to print");
    }
    return WriteA4Pdf(path, report.title,
                      [&](QPagedPaintDevice& device) { return ReportPainter(report, pictures).paint(device); });
}
