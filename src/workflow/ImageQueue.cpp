/*
 * Keeps the ordered list of chart bitmaps in the host's image directory and the current position
 * in it, and moves through them with Next and Back. ListBitmapFiles builds the list and moves
 * unreadable files away; after that the host reads the image at each new position. Deleting is
 * deferred: setPendingPair notes the names and BtnNextClick moves the files and steps on. Two
 * flags, m_beforeStart and m_pastEnd, remember that the user went over an end, so that the
 * opposite button shows the chart at that end again.
 */
#include "workflow/ImageQueue.h"

#include "engine/BmpCodec.h"
#include "engine/ScanFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

ImageQueue::ImageQueue(ImageQueueHost& host, WriteFileSystem& fileSystem) : m_host(host), m_fileSystem(fileSystem) {}

// With rear sides scanned, a chart takes two neighbouring places in the queue, so moves go by two
// to stay on the same side.
int ImageQueue::step() const {
    return m_options.rearScanned ? 2 : 1;
}

// A position of -1 stands for no current image and gives an empty name.
QString ImageQueue::currentName() const {
    return m_pos >= 0 && m_pos < m_queue.size() ? m_queue.at(m_pos) : QString();
}

// Looks at the disk on each call, since a listed file may have gone since the listing. An index
// outside the queue is allowed and gives false.
bool ImageQueue::fileExists(int index) const {
    return index >= 0 && index < m_queue.size() && QFileInfo(QDir(m_directory).filePath(m_queue.at(index))).isFile();
}

// The host is told without being given the state, so the new state is stored first.
void ImageQueue::changeButtons(const Buttons& buttons) {
    m_buttons = buttons;
    m_host.buttonsChanged();
}

// Packs date and time into 32 bits: year since 1980 from bit 25, month from 21, day from 16, hour
// from 11, minute from 5 and half seconds at the bottom. Midnight on 1 January 2000 gives 20 << 25
// | 1 << 21 | 1 << 16 = 673251328. Seconds 44 and 45 both become 22, so such files share a key.
QString ImageQueue::packedTimeKey(const QDateTime& localTime) {
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    const quint32 packed = static_cast<quint32>(d.year() - 1980) << 25 | static_cast<quint32>(d.month()) << 21 |
                           static_cast<quint32>(d.day()) << 16 | static_cast<quint32>(t.hour()) << 11 |
                           static_cast<quint32>(t.minute()) << 5 | static_cast<quint32>(t.second() / 2);
    // The listing hands the stamp over as a signed 32-bit number.
    return QString::number(static_cast<qint32>(packed));
}

// Tests in a fixed order: existence, the reader's error, then the file's size. The errors about
// dimensions or length do not decide by themselves; they go on to the size test.
ImageQueue::Refusal ImageQueue::refusalReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        return Refusal::Format;
    }
    const BmpResult bmp = readBmpFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
    switch (bmp.error) {
    case BmpError::UnsupportedDepth:
    case BmpError::BadPalette:
        return Refusal::Depth;
    case BmpError::NotFound:
    case BmpError::Unreadable:
    case BmpError::NotBmp:
    case BmpError::UnsupportedHeader:
    case BmpError::Compressed:
    case BmpError::WriteFailed:
        return Refusal::Format;
    case BmpError::None:
    case BmpError::TooLarge:
    case BmpError::BadDimensions:
    case BmpError::Truncated:
        break;
    }
    // A one-bit bitmap of another size than a chart scan's (or one the reader refuses for its size).
    if (!acceptedScanSize(static_cast<std::uintmax_t>(info.size()))) {
        return Refusal::Size;
    }
    // What arrives here has an accepted size. A truncated bitmap that happens to have such a size
    // is therefore refused for its format.
    return bmp.ok() ? Refusal::None : Refusal::Format;
}

void ImageQueue::moveReporting(const QString& folder, const QString& name) {
    // Only a failed move is reported; any other result passes without a message.
    if (BitmapFolder::MoveBitmapToFolder(m_directory, folder, name, m_fileSystem) == BitmapFolder::MoveResult::Failed) {
        m_host.showMessage(name + m_texts.separator + m_texts.notMoved + m_texts.separator +
                           QDir::toNativeSeparators(QDir(m_directory).filePath(folder)));
    }
}

void ImageQueue::moveToNonReadable(const QString& name, Refusal why) {
    const QString target = QDir::toNativeSeparators(QDir(m_directory).filePath(kNonReadable));
    QString reason;
    switch (why) {
    case Refusal::Size:
        // The size is read from the file in the image directory, so the reason has to be put
        // together before the file is moved.
        reason = m_texts.wrongSize.arg(QFileInfo(QDir(m_directory).filePath(name)).size());
        break;
    case Refusal::Depth:
        reason = m_texts.wrongDepth;
        break;
    case Refusal::Format:
    case Refusal::None:
        reason = m_texts.wrongFormat;
        break;
    }
    const BitmapFolder::MoveResult result =
        BitmapFolder::MoveBitmapToFolder(m_directory, kNonReadable, name, m_fileSystem);
    const QString& outcome = result == BitmapFolder::MoveResult::Moved ? m_texts.movedTo : m_texts.notMoved;
    m_host.showMessage(name + m_texts.separator + m_texts.notReadable + QStringLiteral("\n") + reason +
                       QStringLiteral("\n") + outcome + m_texts.separator + target);
}

// Moves the noted files out of m_directory, which callers must have set. Only the folder is
// cleared: BtnNextClick still needs the two names to take them out of the queue, and clearPending
// drops them afterwards.
void ImageQueue::disposePending() {
    if (!m_pendingFront.isEmpty()) {
        moveReporting(m_pendingFolder, m_pendingFront);
    }
    if (!m_pendingRear.isEmpty()) {
        moveReporting(m_pendingFolder, m_pendingRear);
    }
    m_pendingFolder.clear();
}

void ImageQueue::clearPending() {
    m_pendingFront.clear();
    m_pendingRear.clear();
    m_pendingFolder.clear();
}

bool ImageQueue::ListBitmapFiles() {
    m_host.resetCalibration();
    m_host.clearFaultSelections();
    m_queue.clear();
    m_pos = -1;
    m_options = m_host.queueOptions();
    m_directory = m_host.chartImageDirectory();
    Buttons b = m_buttons;
    const QString noFile = m_texts.noBitmapFile + m_texts.separator + m_directory;
    if (m_directory.isEmpty() || !QFileInfo(m_directory).isDir()) {
        m_host.showMessage(noFile);
        b.back = b.next = false;
        changeButtons(b);
        return false;
    }
    // Done before the listing, so that images waiting to be moved do not turn up in the new queue.
    disposePending();
    clearPending();

    // While an account change is pending the queue stays empty and the moving, delete and accept
    // buttons go off, yet the call counts as a success.
    if (m_host.accountChangePending()) {
        m_host.setImageCurrent(false);
        b.back = b.next = b.deleteNext = b.accept = false;
        changeButtons(b);
        m_host.readSelectedImage();
        return true;
    }

    struct Entry {
        QString key;
        QString name;
        qint64 size;
    };
    std::vector<Entry> table;
    QDir listing(m_directory);
    listing.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // A name that is not valid UTF-8 cannot be named again to open it: it is a misfit, and says why.
    for (const QByteArray& raw : BitmapFolder::undecodableBitmapNames(m_directory)) {
        const BitmapFolder::MoveResult moved =
            BitmapFolder::MoveUndecodableToFolder(m_directory, kNonReadable, raw, m_fileSystem);
        m_host.showMessage(QString::fromUtf8(raw) + m_texts.separator + m_texts.notReadable + m_texts.separator +
                           m_texts.badName + QStringLiteral("\n") +
                           (moved == BitmapFolder::MoveResult::Moved ? m_texts.movedTo : m_texts.notMoved) +
                           m_texts.separator + QDir::toNativeSeparators(QDir(m_directory).filePath(kNonReadable)));
    }
    for (const QFileInfo& info : listing.entryInfoList()) {
        if (!info.fileName().endsWith(QStringLiteral(".BMP"), Qt::CaseInsensitive)) {
            continue;
        }
        std::error_code ec;
        // Tests the entry itself and not the target of a link. With the error code passed in
        // nothing is thrown, and a failed query counts as not there.
        if (!std::filesystem::exists(std::filesystem::symlink_status(
                std::filesystem::path(QFile::encodeName(info.filePath()).toStdString()), ec))) {
            continue; // listed under a name it does not have (see above), or gone since
        }
        const QString key = m_options.imageOrder == 1 ? packedTimeKey(info.lastModified()) : info.fileName();
        table.push_back({key, info.fileName(), info.size()});
    }
    // The sort is stable, so files with equal keys keep the order of the directory listing.
    std::stable_sort(table.begin(), table.end(),
                     [](const Entry& a, const Entry& b2) { return QString::localeAwareCompare(a.key, b2.key) < 0; });

    QStringList accepted;
    for (const Entry& e : table) {
        // Each bitmap is read in full here. Refused files are moved at once, which does not
        // disturb the loop, as it runs over the table and not over the directory.
        const Refusal why = refusalReason(QDir(m_directory).filePath(e.name));
        if (why == Refusal::None) {
            accepted.append(e.name);
        } else {
            moveToNonReadable(e.name, why);
        }
    }
    if (accepted.isEmpty()) {
        m_host.showMessage(noFile);
        b.back = b.next = false;
        changeButtons(b);
        return false;
    }

    m_queue = accepted;
    const int count = static_cast<int>(m_queue.size());
    if (!m_imageToReselect.isEmpty()) {
        // BtnRefreshClick sets the name to return to. If it is no longer listed, lastIndexOf gives
        // -1 and max turns that into the first image.
        m_pos = std::max(0, static_cast<int>(m_queue.lastIndexOf(m_imageToReselect)));
    } else {
        // With rear sequence 1 the rear side comes first in each pair, so the first front side is
        // at 1.
        m_pos = m_options.rearScanned && m_options.rearSequence == 1 && count > 1 ? 1 : 0;
    }
    m_host.setImageCurrent(true);
    m_host.clearChartModified();
    if (count == 1) {
        b.back = b.next = false;
    } else {
        b.back = m_pos != 0;
        b.next = m_pos != count - 1;
    }
    b.deleteNext = b.accept = true;
    changeButtons(b);
    m_host.readSelectedImage();
    return true;
}

void ImageQueue::noMoreAfterNext() {
    m_host.eraseActivityMarker();
    m_host.showMessage(m_texts.noMore);
    m_host.readSelectedImage();
    if (m_host.clockOrRangeShown()) {
        m_host.clockClick();
    }
    m_pastEnd = true;
    m_host.clearDrawingState();
}

// Goes from one position in steps of one chart until a file exists, and otherwise returns the last
// position tried. With a step of 2 and 6 images, a forward walk from 1 tries 1, 3 and 5 and stops
// because 5 >= 6 - 2; a backward walk from 3 tries 3 and 1 and stops because 1 < 2.
ImageQueue::Walk ImageQueue::walk(int from, int direction) const {
    const int s = step();
    const int count = static_cast<int>(m_queue.size());
    for (int sel = from;; sel += direction * s) {
        if (fileExists(sel)) {
            return {sel, true};
        }
        if (direction > 0 ? sel >= count - s : sel < s) {
            return {sel, false};
        }
    }
}

// What Next and Back do before they move: the image of the new position is read from scratch.
void ImageQueue::prepareMove() {
    m_directory = m_host.chartImageDirectory();
    m_host.resetCalibration();
    m_host.setImageCurrent(true);
    m_host.closeRearView();
    m_host.clearFaultSelections();
}

void ImageQueue::BtnNextClick() {
    m_host.clearChartModified();
    // Asked before the move, so that the clock calls after the new image is read depend on what
    // was shown for the old one.
    const bool dialWasShown = m_host.clockDialShown();
    m_options = m_host.queueOptions();
    // A pending front image skips the button checks, so the last chart can be disposed of although
    // Next is disabled there.
    if (m_pendingFront.isEmpty()) {
        if (!m_buttons.next) {
            return;
        }
        // With the front side first, the last front is at count - 2 (4 of 6 images) and only its
        // own rear follows, so there is no chart to go to.
        if (m_options.rearScanned && m_options.rearSequence == 0 && m_pos == m_queue.size() - 2) {
            return;
        }
    }
    prepareMove();

    const int s = step();
    int pos = m_pos;
    if (!m_pendingFront.isEmpty()) {
        disposePending();
        m_queue.removeAll(m_pendingFront);
        if (!m_pendingRear.isEmpty()) {
            m_queue.removeAll(m_pendingRear);
        }
        // Taking the chart out moves the later ones down by one step. Stepping back by the same
        // amount makes pos + s the chart that followed: in a queue of 5 at position 2, pos becomes
        // 1 and the walk starts at 2, where the former 3 now is.
        pos -= s;
    } else if (!m_pendingRear.isEmpty()) {
        disposePending();
    }
    clearPending();
    m_pos = pos >= -1 && pos < m_queue.size() ? pos : -1;
    const int count = static_cast<int>(m_queue.size());

    Buttons b = m_buttons;
    if (pos < count - s || m_beforeStart) {
        // After Back went over the start, the chart at pos is not on display, so the walk begins
        // with it and not with the one after it.
        const Walk w = walk(m_beforeStart ? pos : pos + s, +1);
        m_beforeStart = false;
        m_pos = w.pos >= 0 && w.pos < count ? w.pos : -1;
        if (w.found) {
            b.accept = b.deleteNext = true;
            b.back = w.pos > 0;
            b.next = w.pos < count - 1;
            changeButtons(b);
            m_host.readSelectedImage();
            if (dialWasShown) {
                m_host.toggleClockFlags();
                m_host.clockClick();
            }
            m_pastEnd = false;
            m_host.clearDrawingState();
            return;
        }
        m_host.setImageCurrent(false);
        // The files ahead are all gone. Back is left as it was and m_pastEnd is set, so that Back
        // begins its search where this walk ended.
        b.accept = b.deleteNext = b.next = false;
        changeButtons(b);
        if (w.pos > count - s) {
            m_host.showMessage(m_texts.noNext);
        }
        m_host.readSelectedImage();
        m_pastEnd = true;
        m_host.clearDrawingState();
        return;
    }

    if (pos >= 0 && pos < count) {
        m_pos = pos;
    }
    // No chart lies ahead. After deleting the last of 5 images, count is 4 and pos is 3; Back
    // stays as it was, and with m_pastEnd set it shows image 3. An empty queue has nothing to go
    // back to, so Back goes off too.
    m_host.setImageCurrent(false);
    b.accept = b.deleteNext = b.next = false;
    if (count == 0) {
        b.back = false;
    }
    changeButtons(b);
    noMoreAfterNext();
}

void ImageQueue::BtnBackClick() {
    m_host.clearChartModified();
    m_options = m_host.queueOptions();
    Buttons b = m_buttons;
    if (m_pos < 0) {
        b.back = false;
        changeButtons(b);
    }
    if (!b.back) {
        return;
    }
    // With the rear side first, position 1 is the first front, and only its own rear lies before
    // it. After running past the end, this same chart may be the one to show again, so the click
    // is let through.
    if (m_options.rearScanned && m_options.rearSequence == 1 && m_pos == 1 && !m_pastEnd) {
        return;
    }
    prepareMove();

    const int s = step();
    const int count = static_cast<int>(m_queue.size());
    // Shared ending for going over the start. It keeps m_pos and sets m_beforeStart, so that the
    // following Next starts at this position.
    const auto offStart = [&](const QString& message, bool clearMarker) {
        m_host.setImageCurrent(false);
        b.accept = b.deleteNext = b.back = false;
        changeButtons(b);
        if (clearMarker) {
            m_host.eraseActivityMarker();
        }
        m_host.showMessage(message);
        m_host.readSelectedImage();
        m_beforeStart = true;
        m_host.clearDrawingState();
    };

    if (m_pos >= s || m_pastEnd) {
        // After Next ran past the end, the chart at m_pos is no longer on display, so the search
        // starts there instead of one step before.
        const Walk w = walk(m_pastEnd ? m_pos : m_pos - s, -1);
        m_pastEnd = false;
        m_pos = w.pos >= 0 && w.pos < count ? w.pos : -1;
        if (w.found) {
            b.accept = b.deleteNext = true;
            b.back = w.pos > 0;
            // With the front side first, Next stays enabled on the last front (4 <= 6 - 2), and
            // BtnNextClick itself turns that click away. With the rear side first, the last front
            // at 5 disables it.
            b.next = w.pos < count - s || (m_options.rearScanned && m_options.rearSequence == 0 && w.pos <= count - s);
            changeButtons(b);
            m_host.readSelectedImage();
            m_beforeStart = false;
            m_host.clearDrawingState();
            // Anything still waiting to be moved goes now, after the host has read the other
            // image.
            disposePending();
            clearPending();
            return;
        }
        // The walk ended on the queue's first chart, which is gone: there is none before it.
        if (w.pos == s - 1) {
            offStart(m_texts.noPrevious, false);
            return;
        }
    }
    offStart(m_texts.noMore, true);
}

// Notes the current image and its other side for a later move; no file is touched here. With the
// rear side first, the front at 3 has its rear at 2; otherwise the front at 2 has its rear at 3. A
// neighbour outside the queue leaves the rear name empty.
void ImageQueue::setPendingPair(const QString& folder) {
    m_options = m_host.queueOptions();
    const int count = static_cast<int>(m_queue.size());
    m_pendingFront = m_pos >= 0 && m_pos < count ? m_queue.at(m_pos) : QString();
    m_pendingRear.clear();
    if (m_options.rearScanned && m_options.rearSequence == 1 && m_pos > 0 && m_pos - 1 < count) {
        m_pendingRear = m_queue.at(m_pos - 1);
    } else if (m_options.rearScanned && m_options.rearSequence != 1 && m_pos >= 0 && m_pos < count - 1) {
        m_pendingRear = m_queue.at(m_pos + 1);
    }
    m_pendingFolder = folder;
}

void ImageQueue::BtnDeleteClick() {
    if (!m_buttons.deleteNext) {
        return;
    }
    m_directory = m_host.chartImageDirectory();
    m_host.closeRearView();
    setPendingPair(kDeleted);
    // The pending names make BtnNextClick move the files, drop them from the queue and show the
    // following chart.
    BtnNextClick();
}

// The same path as deleting, but with the caller's folder and without asking whether the delete
// button is enabled.
void ImageQueue::requestDisposal(const QString& folder) {
    setPendingPair(folder);
    BtnNextClick();
}

void ImageQueue::BtnRefreshClick() {
    if (!m_buttons.refresh) {
        return;
    }
    m_host.closeRearView();
    // Both flags are reset here because ListBitmapFiles leaves them alone; a stale one would make
    // the next move start at the wrong place.
    m_beforeStart = false;
    m_pastEnd = false;
    // Taken before the listing, which empties the queue and with it the current name.
    m_imageToReselect = currentName();
    ListBitmapFiles();
}

void ImageQueue::quit() {
    m_queue.clear();
    m_pos = -1;
    // The pending files are moved relative to this directory, so it is fetched first. Their names
    // are held apart from the queue and survive its clearing.
    m_directory = m_host.chartImageDirectory();
    disposePending();
    clearPending();
}

// In pairs with the rear side first, the other side lies one place back, so Next is ignored; with
// the front first, it is ignored only while the position is before the start. Without rear scans
// nothing is ignored.
bool ImageQueue::rightClickNextIgnored() const {
    return m_options.rearScanned && (m_options.rearSequence == 1 || m_beforeStart);
}

// The mirror image: with sequence 0 the rear lies one place ahead, so Back is ignored, and
// otherwise only after running past the end.
bool ImageQueue::rightClickBackIgnored() const {
    return m_options.rearScanned && (m_options.rearSequence == 0 || m_pastEnd);
}

bool ImageQueue::mayShowNextImage(bool calibrated) const {
    const int count = static_cast<int>(m_queue.size());
    // On the last image there is normally nothing further, but after going over the start that
    // image itself is still to be shown, as in a queue of one.
    return calibrated && (m_pos < count - 1 || (m_pos == count - 1 && m_beforeStart));
}

bool ImageQueue::mayShowPreviousImage(bool calibrated) const {
    // Likewise at position 0, where the image itself can come back after running past the end.
    return calibrated && (m_pos > 0 || (m_pos == 0 && m_pastEnd));
}
