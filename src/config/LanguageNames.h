#pragma once

#include "config/Languages.h"

#include <vector>

class QWidget;

// The display names of the languages, taken from a window's labels named "LabLang" followed by a
// three-letter code, in the order of the labels: the code is the last three characters of the name, the
// display name the (localised) caption. Other labels ("LabelLang", "LabelLangue") do not take part.
std::vector<Tnomlang_record> languageNamesFromLabels(const QWidget* window);
