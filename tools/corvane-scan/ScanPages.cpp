/*
 * Decides how to call scanimage for a chart and turns the pages it delivers into bitmaps of one
 * fixed size. The help text of a device is first reduced to the values it offers, and these
 * together with the user's plan give the argument list. Page conversion is a separate step that
 * works on the bytes of a PNM file alone. The functions share no state and start no process; bad
 * page data comes back as an error text in the result.
 */
#include "ScanPages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace ScanPages {

namespace {

std::string lower(std::string s) {
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Empty pieces are dropped, so "Lineart||Gray|" gives two values and an empty list gives none.
std::vector<std::string> splitValues(const std::string& list) {
    std::vector<std::string> values;
    std::string::size_type start = 0;
    // After a trailing bar, start equals the size. That is still a valid position for find, which
    // then reports no further bar and ends the loop.
    while (start <= list.size()) {
        const std::string::size_type bar = list.find('|', start);
        const std::string::size_type end = bar == std::string::npos ? list.size() : bar;
        if (end > start)
            values.push_back(list.substr(start, end - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return values;
}

// The value list of an option line "    --mode Lineart|Gray|Color [Gray]": the text between the name and
// the bracketed current value (values may hold blanks: "Automatic Document Feeder").
std::string valueList(const std::string& line, const std::string& name) {
    // The caller has already found the name in this line; otherwise find would return npos and the
    // sum would be a meaningless position.
    std::string rest = line.substr(line.find(name) + name.size());
    // The search runs from the end, so only the last bracket is cut off: " Lineart|Gray [Gray]"
    // becomes " Lineart|Gray".
    const std::string::size_type bracket = rest.rfind(" [");
    if (bracket != std::string::npos)
        rest.resize(bracket);
    const std::string::size_type first = rest.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : rest.substr(first);
}

// The order of the wanted names decides, not the order in which the device lists its values.
// Wanted names must be lower case, as only the device's value is lowered. The result points into
// the given vector, which must outlive it, and keeps the device's own spelling for the command
// line.
const std::string* findValue(const std::vector<std::string>& values, std::initializer_list<const char*> wanted) {
    for (const char* w : wanted) {
        for (const std::string& v : values) {
            if (lower(v) == w)
                return &v;
        }
    }
    return nullptr;
}

std::string millimetres(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mm);
    return text;
}

// A PNM header token reader that skips blanks and comments.
class PnmHeader {
public:
    explicit PnmHeader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // std::from_chars skips no white space, hence the call before it, and needs no terminating
    // zero because it stops at end. Missing digits or a number too large for long give no value. A
    // minus sign is accepted, so the caller has to check the range.
    std::optional<long> number() {
        skipBlanks();
        long value = 0;
        const char* begin = reinterpret_cast<const char*>(m_bytes.data()) + m_pos;
        const char* end = reinterpret_cast<const char*>(m_bytes.data()) + m_bytes.size();
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || ptr == begin)
            return std::nullopt;
        m_pos += static_cast<std::size_t>(ptr - begin);
        return value;
    }
    // After the last header value comes one white-space character, then the samples.
    std::optional<std::size_t> dataStart() const {
        // Blanks must not be skipped here: the first sample may itself have the value of a space
        // or of '#'. In "P5 2 2 255" with a line break after it, the position is 10 and the
        // samples start at 11.
        if (m_pos >= m_bytes.size() || !std::isspace(m_bytes[m_pos]))
            return std::nullopt;
        return m_pos + 1;
    }

private:
    void skipBlanks() {
        while (m_pos < m_bytes.size()) {
            if (m_bytes[m_pos] == '#') {
                // Stops on the line break, which the next round skips as white space.
                while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n')
                    ++m_pos;
            } else if (std::isspace(m_bytes[m_pos])) {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    std::span<const std::uint8_t> m_bytes;
    // Starts behind the two magic bytes, so the caller must have checked that they exist.
    std::size_t m_pos = 2;
};

} // namespace

DeviceOptions parseDeviceOptions(const std::string& helpText) {
    DeviceOptions options;
    std::istringstream lines(helpText);
    std::string line;
    int geometry = 0;
    while (std::getline(lines, line)) {
        const std::string::size_type first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        const std::string head = line.substr(first);
        // rfind with position 0 is a test for the start of the text. The blank after the name
        // keeps out longer option names that begin the same way.
        if (head.rfind("--mode ", 0) == 0)
            options.modes = splitValues(valueList(line, "--mode"));
        else if (head.rfind("--depth ", 0) == 0)
            options.depths = splitValues(valueList(line, "--depth"));
        else if (head.rfind("--source ", 0) == 0)
            options.sources = splitValues(valueList(line, "--source"));
        else if (head.rfind("-l ", 0) == 0 || head.rfind("-t ", 0) == 0 || head.rfind("-x ", 0) == 0 ||
                 head.rfind("-y ", 0) == 0)
            ++geometry;
    }
    // scannerCall sends the four area options together, so a device that lists fewer gets none of
    // them.
    options.hasGeometry = geometry == 4;
    return options;
}

ScannerCall scannerCall(const ScanPlan& plan, const DeviceOptions& device) {
    ScannerCall call;
    std::vector<std::string>& a = call.arguments;
    if (!plan.device.empty())
        a.insert(a.end(), {"--device-name", plan.device});
    // This resolution has to agree with kDotsPerInch, which chartScanFromPnm writes into the
    // bitmap without looking at the page's real resolution.
    a.insert(a.end(), {"--format=pnm", "--batch=" + plan.batchPattern, "--resolution", "300"});
    // Line art is preferred to grey even when the device lists grey first. If neither is found, no
    // mode is sent and the device uses its own setting; colour pages can still be converted.
    if (const std::string* mode = findValue(device.modes, {"lineart", "binary", "black & white", "bw"})) {
        a.insert(a.end(), {"--mode", *mode});
    } else if (const std::string* gray = findValue(device.modes, {"gray", "grey", "gray8"})) {
        a.insert(a.end(), {"--mode", *gray});
        if (findValue(device.depths, {"1"}))
            a.insert(a.end(), {"--depth", "1"});
    }
    for (const std::string& s : device.sources) {
        const std::string name = lower(s);
        // The first one-sided feeder wins: "ADF Duplex" is passed over, "Automatic Document
        // Feeder" is taken.
        if ((name.find("feeder") != std::string::npos || name.find("adf") != std::string::npos) &&
            name.find("duplex") == std::string::npos) {
            a.insert(a.end(), {"--source", s});
            call.feeder = true;
            break;
        }
    }
    // Without a count the feeder is emptied; a flatbed scans one page.
    if (plan.pages)
        a.push_back("--batch-count=" + std::to_string(*plan.pages));
    else if (!call.feeder)
        a.push_back("--batch-count=1");
    // At 300 dpi, 123 by 124 mm is about 1452 by 1464 pixels, just over the 1445 by 1461 that are
    // kept.
    if (device.hasGeometry)
        a.insert(a.end(), {"-l", "0", "-t", "0", "-x", millimetres(kAreaWidthMm), "-y", millimetres(kAreaHeightMm)});
    a.insert(a.end(), plan.extra.begin(), plan.extra.end());
    return call;
}

PageResult chartScanFromPnm(std::span<const std::uint8_t> pnm) {
    PageResult result;
    if (pnm.size() < 2 || pnm[0] != 'P' || (pnm[1] != '4' && pnm[1] != '5' && pnm[1] != '6')) {
        result.error = "not a PNM page (P4, P5 or P6)";
        return result;
    }
    const char kind = static_cast<char>(pnm[1]);
    PnmHeader header(pnm);
    const std::optional<long> width = header.number();
    const std::optional<long> height = header.number();
    // P4 has no maximum value in its header. The 1 lets it pass the range check below.
    std::optional<long> maxval = 1;
    if (kind != '4')
        maxval = header.number();
    const std::optional<std::size_t> start = header.dataStart();
    // These limits also bound the size calculation: a row has at most 600000 bytes and a page
    // 100000 rows, a product that fits a 64-bit size.
    if (!width || !height || !maxval || !start || *width <= 0 || *height <= 0 || *width > 100000 || *height > 100000 ||
        *maxval <= 0 || *maxval > 65535) {
        result.error = "damaged PNM header";
        return result;
    }
    const std::size_t w = static_cast<std::size_t>(*width);
    const std::size_t h = static_cast<std::size_t>(*height);
    const std::size_t sampleBytes = *maxval > 255 ? 2 : 1;
    const std::size_t samples = kind == '6' ? 3 : 1;
    // P4 packs eight pixels into a byte and pads each row to a full one: 1445 pixels take 181
    // bytes. An 8-bit P6 row of that width takes 4335.
    const std::size_t rowBytes = kind == '4' ? (w + 7) / 8 : w * samples * sampleBytes;
    // The subtraction cannot wrap, since dataStart returns at most the size of the page. Bytes
    // after the last row are ignored.
    if (pnm.size() - *start < rowBytes * h) {
        result.error = "the page ends early";
        return result;
    }
    const std::uint8_t* data = pnm.data() + *start;
    // Two-byte samples have the high byte first: 1 and 2 give 258.
    const auto sample = [&](const std::uint8_t* p) {
        return sampleBytes == 2 ? static_cast<long>(p[0]) << 8 | p[1] : static_cast<long>(p[0]);
    };
    // Black is palette index 0, the bitmap's fill: only white pixels are set.
    MonoBitmap bitmap(kWidth, kHeight, false);
    const std::size_t rows = std::min<std::size_t>(h, kHeight);
    const std::size_t columns = std::min<std::size_t>(w, kWidth);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = data + y * rowBytes;
        for (std::size_t x = 0; x < columns; ++x) {
            bool white = false;
            if (kind == '4') {
                // The leftmost pixel is the highest bit, and a set bit means black. Pixel 10 is in
                // byte 1 under mask 0x20.
                white = (row[x / 8] & (0x80 >> (x % 8))) == 0;
            } else {
                long brightness = 0;
                for (std::size_t s = 0; s < samples; ++s)
                    brightness += sample(row + (x * samples + s) * sampleBytes);
                // Doubling the sum avoids a division that would round. With a maximum of 255, grey
                // 127 gives 254 and stays black, 128 gives 256 and turns white; exactly half
                // counts as black.
                white = brightness * 2 > *maxval * static_cast<long>(samples);
            }
            if (white)
                bitmap.setBit(static_cast<int>(x), static_cast<int>(y), true);
        }
    }
    bitmap.setDotsPerInch(kDotsPerInch);
    result.bitmap = std::move(bitmap);
    return result;
}

} // namespace ScanPages
