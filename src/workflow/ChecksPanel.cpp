/*
 * Shows how far a chart reading can be relied on and which hours rules it breaks, and tells
 * listeners which spans to mark. The constructor builds the widgets and a set of hidden labels
 * whose texts are translated with the window. showChecks turns a result into the window's language
 * through those labels, fills the visible ones, stores the spans and ends in emitMarks, which the
 * check box also triggers. Apart from this, event rewraps the button captions to the panel's
 * width.
 */
#include "workflow/ChecksPanel.h"

#include "config/LocaliseForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Gives the HTML colour for the level name in showChecks. A value outside the three levels falls
// through the switch to black.
QString colourOf(ConfidenceLevel level) {
    switch (level) {
    case ConfidenceLevel::Good:
        return QStringLiteral("#1a7f1a");
    case ConfidenceLevel::Check:
        return QStringLiteral("#b36b00");
    case ConfidenceLevel::Poor:
        return QStringLiteral("#c00000");
    }
    return QStringLiteral("#000000");
}

QLabel* smallLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    // The size is taken relative to the label's own font: 10 points become 8.5.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

// Breaks a button's caption at spaces so that no line is wider than room; a caption already broken is joined
// again first, so the breaks follow the room and a new caption.
void wrapCaption(QAbstractButton* button, int room) {
    // Joining with spaces first undoes an earlier wrapping, so a panel that has grown wider gets
    // its longer lines back.
    const QString caption = QString(button->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics metrics(button->font());
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line lets a word wider than room stand on a line of its own
        // instead of leaving a blank line before it. With room 60, words of 35, 20 and 30 pixels
        // and a space of 4, the first two share a line (59) and the third starts the next.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    const QString wrapped = lines.join(QLatin1Char('\n'));
    // setText on a changed caption asks for a new layout, which brings event back here. Setting it
    // only when it differs ends that round.
    if (wrapped != button->text()) {
        button->setText(wrapped);
    }
}

} // namespace

ChecksPanel::ChecksPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChecksPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_level = new QLabel(this);
    m_level->setObjectName(QStringLiteral("LabelConfidence"));
    m_reason = smallLabel(this, "LabelConfidenceReason");
    m_mark = new QCheckBox(QStringLiteral("Mar&k on disc"), this);
    m_mark->setObjectName(QStringLiteral("CheckMarkSpans"));
    m_mark->setToolTip(QStringLiteral("Marks the dial spans to check on the chart"));
    m_hours = smallLabel(this, "LabelDriversHours");
    // The texts the panel puts together: captions of labels never shown, translated with the window.
    const auto hidden = [this](const char* name, const char* text) {
        return addHiddenLabel(this, name, QString::fromLatin1(text));
    };
    m_readingCaption = hidden("LabReadingCaption", "Reading:");
    m_hoursCaption = hidden("LabHoursCaption", "Hours:");
    m_noInfringement = hidden("LabNoInfringement", "no infringement");
    // The level, reason and rule texts of a language; empty where it gives none (the English stays).
    for (const QString& key : ChecksTextKeys()) {
        // The key's Latin-1 bytes are a temporary that lasts until the end of this statement, so
        // the pointer is good for this call and not beyond it. The label starts empty, which
        // showChecks reads as no translation.
        m_texts.insert(key, hidden(key.toLatin1().constData(), ""));
    }
    layout->addWidget(m_level);
    layout->addWidget(m_reason);
    layout->addWidget(m_mark);
    // The stretch gives the hours label the spare height, so the report button stays at the bottom
    // edge.
    layout->addWidget(m_hours, 1);
    auto* report = new QPushButton(QStringLiteral("Driver &report..."), this);
    m_report = report;
    report->setObjectName(QStringLiteral("BtnDriverHours"));
    report->setToolTip(QStringLiteral("A driver's hours over days and weeks, from the account's chart archive"));
    layout->addWidget(report);
    connect(report, &QPushButton::clicked, this, &ChecksPanel::driverReportWanted);
    connect(m_mark, &QCheckBox::toggled, this, &ChecksPanel::emitMarks);
    // Puts the panel in its state without a reading: texts empty and the check box disabled. It
    // has to come last, as showChecks uses the widgets and hidden labels made above.
    showChecks(ChartChecks{});
}

// The base class handles the event first and its answer is passed on unchanged; the wrapping is an
// addition and does not consume the event.
bool ChecksPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        wrapCaptions();
    }
    return handled;
}

// Works out the room for text in each button by taking the style's own parts off the panel's
// width. With an indicator of 13 and a spacing of 6, box is 23, so a panel 120 wide leaves the
// check box 97 pixels for its caption. The button's margin and frame count twice, once for each
// side.
void ChecksPanel::wrapCaptions() {
    const QStyle* s = style();
    const int box = s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_mark) +
                    s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_mark) + 4;
    const int frame = 2 * (s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_report) +
                           s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_report)) +
                      4;
    wrapCaption(m_mark, width() - box);
    wrapCaption(m_report, width() - frame);
}

bool ChecksPanel::marking() const {
    return m_mark->isChecked();
}

void ChecksPanel::showChecks(const ChartChecks& english) {
    const ChartChecks checks = TranslatedChecks(english, [this](const QString& key) {
        // value gives a null pointer for a key that has no label, hence the test before the text
        // is read.
        const QLabel* label = m_texts.value(key);
        return label ? label->text().trimmed() : QString();
    });
    if (!checks.read) {
        m_level->clear();
        m_reason->clear();
        m_hours->clear();
        m_level->setToolTip(QString());
        m_hours->setToolTip(QString());
    } else {
        if (checks.assessed) {
            // Caption and level name are escaped because they go into HTML; a translated text
            // holding "<" or "&" would otherwise be taken as markup.
            m_level->setText(QStringLiteral("%1 <b><font color=\"%2\">%3</font></b>")
                                 .arg(m_readingCaption->text().toHtmlEscaped(), colourOf(checks.level),
                                      checks.levelName.toHtmlEscaped()));
            // The first reason says the most; the tooltip lists them all.
            m_reason->setText(checks.reasons.isEmpty() ? QString() : checks.reasons.first());
            m_level->setToolTip(checks.reasons.join(QLatin1Char('\n')));
            m_reason->setToolTip(m_level->toolTip());
        } else {
            m_level->clear();
            m_reason->clear();
        }
        const QString hours = m_hoursCaption->text().toHtmlEscaped();
        m_hours->setText(checks.shortRules.isEmpty()
                             ? hours + QLatin1Char(' ') + m_noInfringement->text().toHtmlEscaped()
                             : QStringLiteral("%1 <font color=\"#c00000\">%2</font>")
                                   .arg(hours, checks.shortRules.join(QStringLiteral(", ")).toHtmlEscaped()));
        m_hours->setToolTip(checks.infringements.join(QLatin1Char('\n')));
    }
    m_spans = checks.spans;
    // Without spans there is nothing to mark, so the box is disabled, but its tick is left as it
    // is and counts again at the next chart with spans. Enabling does not emit toggled, so
    // emitMarks must be called here, after the spans are stored.
    m_mark->setEnabled(!m_spans.empty());
    emitMarks();
}

void ChecksPanel::emitMarks() {
    // A ticked but disabled box counts as off, so a chart without spans clears the marking.
    emit markSpansChanged(m_mark->isChecked() && m_mark->isEnabled(), m_spans);
}
