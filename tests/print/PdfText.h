/*
 * Lets a test check a PDF by its words: readPdfText runs pdftotext on the file, picks the page and
 * word tags out of the HTML it writes, and returns the words with page number and box in
 * millimetres. Tests then ask find or wordsOn. A failed run gives no pages and no words, with the
 * reason in error.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// The words of a PDF with their boxes in millimetres from each page's top-left corner, as poppler's
// "pdftotext -bbox" reads them.
struct PdfWord {
    int page = 0; // 0-based
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct PdfText {
    int pages = 0;
    double pageWidth = 0, pageHeight = 0; // of the first page, mm
    std::vector<PdfWord> words;
    QString error;

    // The words of a page equal to text, in reading order.
    std::vector<PdfWord> find(const QString& text, int page = -1) const {
        std::vector<PdfWord> found;
        for (const PdfWord& w : words) {
            // The whole word has to match, case included. A negative page, the default, searches
            // the whole document.
            if (w.text == text && (page < 0 || w.page == page)) {
                found.push_back(w);
            }
        }
        return found;
    }
    int wordsOn(int page) const {
        int n = 0;
        for (const PdfWord& w : words) {
            n += w.page == page ? 1 : 0;
        }
        return n;
    }
};

inline PdfText readPdfText(const QString& pdf) {
    PdfText result;
    QTemporaryDir dir;
    const QString html = dir.path() + QStringLiteral("/words.html");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    // A program that cannot be started also ends up here, since waitForFinished then returns
    // false. The limit is one minute.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        result.error = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    QFile file(html);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("no pdftotext output");
        return result;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // A point is 1/72 inch and an inch 25.4 mm, so a page 595 points wide comes out as 209.9 mm.
    constexpr double kMmPerPoint = 25.4 / 72.0;
    static const QRegularExpression pageTag(QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // Pages and words in document order: a word belongs to the last page opened before it.
    std::vector<qsizetype> pageStarts;
    for (auto it = pageTag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only the first page sets the size; later pages just add their start position.
        if (pageStarts.empty()) {
            result.pageWidth = m.captured(1).toDouble() * kMmPerPoint;
            result.pageHeight = m.captured(2).toDouble() * kMmPerPoint;
        }
        pageStarts.push_back(m.capturedStart());
    }
    result.pages = static_cast<int>(pageStarts.size());
    for (auto it = wordTag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        PdfWord w;
        // Moves on while the next page starts before the word. With pages starting at 100 and 900,
        // a word at 950 goes from page 0 to page 1 and stops there, as no page follows.
        while (w.page + 1 < result.pages && pageStarts[static_cast<std::size_t>(w.page) + 1] < m.capturedStart()) {
            ++w.page;
        }
        w.left = m.captured(1).toDouble() * kMmPerPoint;
        w.top = m.captured(2).toDouble() * kMmPerPoint;
        w.right = m.captured(3).toDouble() * kMmPerPoint;
        w.bottom = m.captured(4).toDouble() * kMmPerPoint;
        // The HTML holds an ampersand as an entity; it is turned back so that find can be given
        // the plain text.
        w.text = m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        result.words.push_back(w);
    }
    return result;
}
