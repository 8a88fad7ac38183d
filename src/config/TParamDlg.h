#pragma once

#include "config/Outcome.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Installation;
class OperatorBoxes;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTabWidget;

// The parameters dialog: General (language), Scanner Software, Analysis and Tachograph tabs, each with its
// own OK, which stores the tab's values and writes them into the settings file at once, and Cancel, which
// shows the values in use again. It works on a private copy of the tachograph thresholds and activity
// colours made each time it is shown.
class TParamDlg : public QDialog {
    Q_OBJECT
public:
    static inline const QString kVersion = QStringLiteral("1.19");

    // boxes: the information boxes ("saved", "not saved") and the colour dialog of the colour squares.
    TParamDlg(Installation& installation, OperatorBoxes& boxes, QWidget* parent = nullptr);

    // Whether the settings file had a language chosen when the client started; without one only the
    // General tab is shown and the dialog cannot be closed before OK wrote a language.
    void setLanguageChosen(bool chosen) { m_languageChosen = chosen; }
    QString chosenLanguage() const { return m_chosenLanguage; }

    // The private copy: thresholds in thousandths of a centimetre, colours 0x00BBGGRR.
    struct TachographEntry {
        QString name;
        int driving = 0;
        int work = 0;
        int available = 0;
    };
    const std::vector<TachographEntry>& params() const { return m_params; }

    // Fills every tab from the values in use (also run when the dialog is shown).
    void FormShow();

signals:
    // The Analysis OK changed the accuracy, tachograph, chart type or consumption in use.
    void analysisApplied();
    // The Tachograph OK rewrote the tachograph types: the tachograph list must be filled again.
    void tachographsApplied();
    void helpRequested(const QString& keyword);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    // Without a chosen language the dialog only ends through OK on the General tab.
    void reject() override;

private slots:
    void ComboLanguageChange(int index);
    void BtnOkGeneralClick();
    void BtnCancelGeneralClick();
    void BtnSelectSoftwareClick();
    void BtnOkScannerClick();
    void BtnCancelScannerClick();
    void BtnOkAnalysisClick();
    void BtnCancelAnalysisClick();
    void TabTachyChanging(int index);
    void BtnOkTachyClick();
    void BtnCancelTachyClick();
    void ShapeClick(int kindIndex);

private:
    void build();
    void fillLanguages();
    void fillScanner();
    void fillAnalysis();
    void fillTachographFields(int index);
    void paintSquare(int kindIndex);
    bool storeTachographFields(int index);
    void inform(const QString& labelName);
    bool written(const Outcome& result);

    Installation& m_installation;
    bool m_languageChosen = true;
    QString m_chosenLanguage;
    std::vector<TachographEntry> m_params;
    std::array<std::uint32_t, 4> m_colours{}; // by kind index: rest, availability, work, driving
    int m_visibleTachograph = 0;
    OperatorBoxes& m_boxes;

    QTabWidget* m_pages = nullptr;
    QComboBox* m_language = nullptr;
    QLineEdit* m_directory = nullptr;
    QLineEdit* m_exeName = nullptr;
    QLineEdit* m_parameters = nullptr;
    QSpinBox* m_accuracy = nullptr;
    QComboBox* m_tachograph = nullptr;
    QComboBox* m_chartType = nullptr;
    QComboBox* m_conso = nullptr;
    QTabBar* m_tachyTabs = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_driving = nullptr;
    QLineEdit* m_work = nullptr;
    QLineEdit* m_available = nullptr;
    std::array<QPushButton*, 4> m_squares{};
    QPushButton* m_close = nullptr;
};
