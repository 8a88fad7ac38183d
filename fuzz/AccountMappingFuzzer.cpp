// The account mapping reader: any file gives a list of accounts, each with its folders, or is refused as
// unreadable with a reason.
#include "FuzzFiles.h"
#include "exchange/AccountMapping.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = AccountMapping::mappingFilePath(fuzz::workDir().path());
    fuzz::writeFile(path, fuzz::bytes(data, size));

    AccountMapping mapping;
    const qint16 count = mapping.ReadAccountMapping(path);
    // 0 is also the count of a file without accounts; only a missing file gives a reason with it.
    if (count == AccountMapping::FileMissing && mapping.hasError())
        fuzz::fail("an existing mapping file reads as missing");
    if (count == AccountMapping::Unreadable && mapping.accounts().size() != AccountMapping::Unreadable) {
        if (!mapping.hasError() || mapping.errorString().isEmpty() || !mapping.accounts().isEmpty())
            fuzz::fail("an unreadable mapping file has no reason or keeps accounts");
        return 0;
    }
    if (count < 0 || count != std::min<qsizetype>(mapping.accounts().size(), 32767) || mapping.hasError())
        fuzz::fail("the account count differs from the list");
    for (int i = 0; i < mapping.accounts().size(); ++i) {
        const Taccount_record* account = mapping.account(i);
        if (!account || account->masterDataDirectory.isEmpty() || account->chartDataDirectory.isEmpty())
            fuzz::fail("an account has no folders");
    }
    if (mapping.account(-1) || mapping.account(static_cast<int>(mapping.accounts().size())))
        fuzz::fail("an account outside the list exists");
    return 0;
}
