// The master data reader with its repair pass, on a copy of the file: any file is read or refused with a
// reason; a repaired file reads again as it was read; the original bytes always survive, in the file
// itself or in the damaged copy, also when the next start reads a file that is still damaged; and the
// repair in memory gives the same lists without touching the file.
#include "FuzzFiles.h"
#include "exchange/MasterData.h"

namespace {

struct Counts {
    qint16 result;
    qsizetype sites, weeks, drivers, vehicles, faults;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const MasterData& master, qint16 result) {
    return {result,
            master.sites().size(),
            master.weeks().size(),
            master.drivers().size(),
            master.vehicles().size(),
            master.faults().size()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::workDir().filePath(QStringLiteral("Master Data/CXDF_FUZZ_MasterData.xml"));
    static const QString copy = MasterData::damagedCopyPath(path);
    const QByteArray input = fuzz::bytes(data, size);
    QFile::remove(copy);
    fuzz::writeFile(path, input);

    // In memory: the file stays as it is and no copy is made.
    MasterData inMemory;
    QString report;
    const Counts memoryCounts = countsOf(inMemory, inMemory.ReadMasterData(path, report, MasterData::Repair::InMemory));
    if (fuzz::readFile(path) != input || QFileInfo::exists(copy))
        fuzz::fail("the repair in memory touched the file");

    MasterData master;
    const qint16 result = master.ReadMasterData(path, report, MasterData::Repair::RewriteFile);
    const Counts counts = countsOf(master, result);
    // 0 is also the count of a file without entries.
    if (result == MasterData::FileMissing && master.errorString().endsWith(QStringLiteral("does not exist")))
        fuzz::fail("an existing master data file reads as missing");
    if (!(counts == memoryCounts))
        fuzz::fail("the repair on file and in memory read different lists");
    if (result == MasterData::Unreadable && master.errorString().isEmpty())
        fuzz::fail("an unreadable master data file has no reason");
    if (master.blankedLines().isEmpty()) {
        if (fuzz::readFile(path) != input || QFileInfo::exists(copy))
            fuzz::fail("a read without repair changed the file");
        return 0;
    }
    static fuzz::Reached repaired("were repaired");
    repaired.count();
    if (fuzz::readFile(copy) != input)
        fuzz::fail("the damaged copy does not hold the original file");

    // The next start reads the file as the repair left it.
    MasterData next;
    const qint16 again = next.ReadMasterData(path, report, MasterData::Repair::RewriteFile);
    if (result != MasterData::Unreadable && (!(countsOf(next, again) == counts) || !next.blankedLines().isEmpty()))
        fuzz::fail("a repaired file does not read again as it was read");
    if (fuzz::readFile(copy) != input)
        fuzz::fail("reading the repaired file again lost the original in the damaged copy");
    return 0;
}
