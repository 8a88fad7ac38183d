/*
 * The function-local static is built once, even when threads race here.
 */
#include "engine/ReadingGeometry.h"

const DialTables& readerDialTables() {
    static const DialTables tables;
    return tables;
}
