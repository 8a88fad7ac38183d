/*
 * Frees a zone chain one by one, each already detached from its successor.
 */
#include "engine/TDskExclude.h"

TDskExclude::~TDskExclude() {
    std::unique_ptr<TDskExclude> chain = std::move(next);
    while (chain) {
        chain = std::move(chain->next);
    }
}
