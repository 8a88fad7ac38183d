// The translation file reader and its use on a window: any file is read, the fields of every key split
// as the reader documents them, and applying the file to a window gives each control the caption and hint
// of its key.
#include "FuzzFiles.h"
#include "config/LocaliseForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A window with one control of each kind the translations change; its name is the section seeds use.
struct Window {
    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("label"));
    QPushButton* button = new QPushButton(QStringLiteral("button"));
    QGroupBox* group = new QGroupBox(QStringLiteral("group"));
    QTabWidget* tabs = new QTabWidget;
    QWidget* page = new QWidget;

    Window() {
        window.setObjectName(QStringLiteral("FormFuzz"));
        label->setObjectName(QStringLiteral("LabName"));
        button->setObjectName(QStringLiteral("ButOk"));
        group->setObjectName(QStringLiteral("GroupBox1"));
        tabs->setObjectName(QStringLiteral("Tabs"));
        page->setObjectName(QStringLiteral("TabPage1"));
        tabs->addTab(page, QStringLiteral("page"));
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button), static_cast<QWidget*>(group),
                           static_cast<QWidget*>(tabs)})
            layout->addWidget(w);
    }
};

void checkCaption(const TFineIniFile& file, const QString& key, const QString& shown, const QString& designed) {
    const QString caption = file.ReadField(QStringLiteral("FormFuzz"), key, QString(), 0);
    if (shown != (caption.isEmpty() ? designed : caption))
        fuzz::fail("a control does not show the caption of its key");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::workDir().filePath(QStringLiteral("BreviloxTrad.ini"));
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::writeFile(path, input);
    const TFineIniFile file(path);

    // The reader's own view of the file: every key's fields, each trimmed.
    IniFile ini(path, IniFile::Encoding::Windows1252);
    ini.load();
    if (ini.content() != input)
        fuzz::fail("the translation file does not read back byte for byte");
    for (const QString& section : ini.sectionNames()) {
        for (const QString& key : ini.sectionKeys(section)) {
            const QStringList fields = file.ReadFieldList(section, key);
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (fields[i] != fields[i].trimmed() || fields[i].contains(QChar(TFineIniFile::kSeparator)))
                    fuzz::fail("a field is not trimmed or holds the separator");
                if (file.ReadField(section, key, QStringLiteral("-"), static_cast<int>(i)) != fields[i])
                    fuzz::fail("a single field differs from the list");
            }
            if (file.ReadField(section, key, QStringLiteral("-"), static_cast<int>(fields.size())) != "-")
                fuzz::fail("a field beyond the list is not the default");
        }
    }

    Window w;
    LocaliseForm(&w.window, file);
    checkCaption(file, QStringLiteral("FormFuzz"), w.window.windowTitle(), QString());
    checkCaption(file, QStringLiteral("LabName"), w.label->text(), QStringLiteral("label"));
    checkCaption(file, QStringLiteral("ButOk"), w.button->text(), QStringLiteral("button"));
    checkCaption(file, QStringLiteral("GroupBox1"), w.group->title(), QStringLiteral("group"));
    checkCaption(file, QStringLiteral("TabPage1"), w.tabs->tabText(0), QStringLiteral("page"));
    return 0;
}
