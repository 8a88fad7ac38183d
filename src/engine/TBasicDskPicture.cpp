/*
 * Trace readers keep this address, so the tables have static lifetime.
 */
#include "engine/TBasicDskPicture.h"

const DialTables& readerDialTables() {
    static const DialTables tables;
    return tables;
}
