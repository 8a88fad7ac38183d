/*
 * Answers text lookups by number from a fixed table, so that window tests can compare captions
 * without loading a language file.
 */
#pragma once

#include "activities/TextSource.h"

#include <map>
#include <string>

// Language texts for window tests: a few real French captions, "#n" for every other number.
class TestTexts : public TextSource {
public:
    std::string text(int number) const override {
        static const std::map<int, std::string> known = {
            {3, "Repos"},    {4, "Disponibilité"}, {5, "Travail"},    {6, "Conduite"},    {80, "Début"},
            {81, "Durée"},   {105, "repos"},       {106, "travail"},  {107, "conduite"},  {108, "dispo"},
            {112, "de"},     {113, "à"},           {163, "Dist."},    {226, "Conso"},     {240, "km 0..2000"},
            {241, "Erreur"}, {244, "minutes ?"},   {247, "Distance"}, {248, "impossible"}};
        // A number outside the table is no error: 42 gives "#42", which still shows in a failed
        // check which text was asked for.
        const auto it = known.find(number);
        return it != known.end() ? it->second : "#" + std::to_string(number);
    }
};
