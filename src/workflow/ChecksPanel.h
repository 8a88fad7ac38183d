#pragma once

#include "workflow/checks/ChartChecks.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;

// Beside the day totals: the reading's confidence ("good", "check", "poor") with its reasons, a switch that
// marks the spans to check on the disc, and the drivers' hours rules the day breaks. Full texts in the
// tooltips.
class ChecksPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChecksPanel(QWidget* parent);
    // Shows the checks in the window's language.
    void showChecks(const ChartChecks& english);
    bool marking() const;

signals:
    // The operator wants the spans marked on the disc (or no longer), with the spans to mark.
    void markSpansChanged(bool mark, const std::vector<ConfidenceSpan>& spans);
    // The operator wants the drivers' hours over days and weeks (the driver report window).
    void driverReportWanted();

protected:
    // Captions wider than the panel are broken over lines whenever the panel or a caption changes.
    bool event(QEvent* event) override;

private:
    void wrapCaptions();

    void emitMarks();

    QLabel* m_level = nullptr;
    QLabel* m_reason = nullptr;
    QCheckBox* m_mark = nullptr;
    QAbstractButton* m_report = nullptr;
    QLabel* m_hours = nullptr;
    QLabel* m_readingCaption = nullptr;
    QLabel* m_hoursCaption = nullptr;
    QLabel* m_noInfringement = nullptr;
    QHash<QString, QLabel*> m_texts;
    std::vector<ConfidenceSpan> m_spans;
};
