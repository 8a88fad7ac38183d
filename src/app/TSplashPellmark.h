#pragma once

#include "config/Languages.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QTimer;

// The splash window of the start: the program's picture and version. It closes itself after 7000 ms or when
// its picture is clicked. Its hidden "LabLang" labels carry the display names of the languages.
class TSplashPellmark : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 7000;
    static inline const QString kVersionSuffix = QStringLiteral("1.19");

    explicit TSplashPellmark(QWidget* parent = nullptr);

    // Shown modally as the start-up splash: the timer runs and the wait cursor shows.
    int showAsStartup(int milliseconds = kShowMilliseconds);
    // After translation: the version text and the language name table.
    void FormCreate();
    const QString& versionText() const { return m_version; }
    // One entry per "LabLang" label, in the order of the labels: the code is the last three characters
    // of the label's name, the display name its caption.
    const std::vector<Tnomlang_record>& languageNames() const { return m_names; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void TimerTimer();

private:
    QLabel* m_picture;
    QLabel* m_versionLabel;
    QTimer* m_timer;
    bool m_startup = false;
    QString m_version;
    std::vector<Tnomlang_record> m_names;
};
