#pragma once

class QWidget;
class Settings;

// What every translated window does when it is created: the language directory and the folder of the
// language in use are created when they are missing (so that a translation file can be put there later),
// then the window takes the captions of that language's translation file.
void PrepareFormLanguage(QWidget* window, const Settings& settings);
