/*
 * Holds the arithmetic behind the activity dialogs: which times a step may reach, what the fields
 * yield, whether a new activity fits and how it is cut into the list. Times are points on a dial
 * of 2880 half-minutes, so an activity may run over midnight and end at a smaller number than it
 * starts. Comparisons therefore work on wrapped ends or on a range test that can cross zero.
 * insertActivity does no checking of its own and relies on the new activity lying inside the
 * current one.
 */
#include "view/edits/ActivityEditRules.h"

#include "activities/ActivityKinds.h"
#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "activities/TimeText.h"

#include <charconv>

namespace {

constexpr std::int32_t kDay = 2880;

// s <= e < u on the dial; wraps when u < s; empty when s = u.
bool inRange(std::int32_t e, std::int32_t s, std::int32_t u) {
    // With s = 2800 and u = 100 the range crosses midnight: 2850 and 50 are inside, 1000 is not.
    if (s < u) {
        return s <= e && e < u;
    }
    if (u < s) {
        return e >= s || e < u;
    }
    return false;
}

std::int32_t wrap(std::int32_t t) {
    // The C++ remainder keeps the sign, hence the second step: -2 becomes 2878.
    return ((t % kDay) + kDay) % kDay;
}

} // namespace

DrivingFields drivingFields(int kindIndex, bool kmEntry, bool hasConso) {
    DrivingFields f;
    f.km = kmEntry;
    f.conso = hasConso;
    f.group = kindIndex == 3 && (kmEntry || hasConso);
    return f;
}

std::int32_t fieldNumber(std::string_view text) {
    // Underscores are trimmed like blanks, but only at the ends: "_12_" gives 12 and "1_2" gives
    // 0. A number beyond 32 bits also gives 0.
    while (!text.empty() && (text.front() == ' ' || text.front() == '_')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '_')) {
        text.remove_suffix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return 0;
    }
    return value;
}

// The duration stays fixed, so moving up is limited by the end and moving down by the start. With
// start 600, duration 100 and upper limit 702, a step up would put the end on 702 and is refused.
bool ModifyActivityTimes::stepStart(bool up) {
    if (up) {
        const std::int32_t s = wrap(m_start + kStep);
        const std::int32_t e = wrap(m_duration + s);
        if (!inRange(e, s, m_upper)) {
            return false;
        }
        m_start = s;
        return true;
    }
    const std::int32_t s = wrap(m_start - kStep);
    if (!inRange(s, m_lower, m_upper)) {
        return false;
    }
    m_start = s;
    return true;
}

// The duration can shrink to 0. From there, with start 600 and upper limit 700, another step down
// wraps to 2878, whose end 598 lies outside the range.
bool ModifyActivityTimes::stepDuration(bool up) {
    const std::int32_t d = wrap(m_duration + (up ? kStep : -kStep));
    const std::int32_t e = wrap(m_start + d);
    if (!inRange(e, m_start, m_upper)) {
        return false;
    }
    m_duration = d;
    return true;
}

ActivityValues modifyResult(int kindIndex, std::int32_t start, std::int32_t duration, const DrivingFields& shown,
                            std::string_view kmText, std::string_view consoText) {
    ActivityValues v;
    v.kind = KindOfIndex(kindIndex);
    v.start = start;
    v.duration = duration;
    if (v.kind == 'C') {
        v.km = shown.km ? fieldNumber(kmText) : 0;
        v.conso = shown.conso ? fieldNumber(consoText) : 0;
    }
    return v;
}

InsertRefusal checkInsert(std::int32_t a, std::int32_t b, std::int32_t s, std::int32_t d, char separator) {
    const std::int32_t g = (a + b) % kDay;
    InsertRefusal r;
    // A start smaller than a is still valid when the activity runs over midnight: for a = 2800 and
    // b = 200, g is 120, so s = 50 passes here and s = 200 is refused.
    if (s < a && (g > a || s > g)) {
        r.textNumber = 170;
        r.detail = "\r\n" + FormatHalfMinutes(s, separator) + "<" + FormatHalfMinutes(a, separator);
    } else if (a + b < s) {
        // The sum stays unwrapped, so in that same activity a start of 2850 is compared with 3000
        // and not with 120.
        r.textNumber = 171;
        r.detail = "\r\n" + FormatHalfMinutes(s, separator) + ">" + FormatHalfMinutes(a + b, separator);
    } else if ((s + d) % kDay > g) {
        r.textNumber = 172;
        r.detail = FormatHalfMinutes(d, separator);
    }
    return r;
}

void insertActivity(TRecap& list, TActivite* c, std::int32_t s, std::int32_t d, char kind, std::int32_t km,
                    std::int32_t conso) {
    const std::int32_t a = c->start();
    const std::int32_t b = c->duration();
    const std::int32_t e = (a + b) % kDay;
    const std::int32_t f = (s + d) % kDay;
    TActivite* n = c->clone();
    n->SetKind(kind);
    n->setKm(km);
    n->setConso(conso);
    n->setStart(s);
    n->setDuration(d);
    // The four cases follow from whether the new activity shares its end, its start, both or
    // neither with c.
    if (e == f && s == a) {
        const int index = list.indexOf(c);
        list.remove(c);
        list.insert(index, n);
        list.setCurrent(n);
        // Freed last, once the list's current activity is n; pointers to c are invalid from here
        // on.
        delete c;
    } else if (e == f) {
        list.InsertAfter(n, c);
        c->setDuration(b - d);
    } else if (s == a) {
        list.insert(list.indexOf(c), n);
        // With a = 2800, b = 200 and d = 40, f is 2840 and e is 120, so c keeps wrap(-2720) = 160.
        c->setStart(f);
        // An activity that runs over midnight ends at a smaller time than the new one.
        c->setDuration(wrap(e - f));
    } else {
        TActivite* r = c->clone();
        r->setStart(f);
        // For a = 2800, b = 200, s = 20 and d = 30, k wraps to 100 and the rest gets 70, which
        // again add up to 200.
        const std::int32_t k = wrap(s - a);
        r->setDuration(b - d - k);
        c->setDuration(k);
        list.InsertAfter(n, c);
        list.InsertAfter(r, n);
        if (r->isDriving() && c->isDriving()) {
            // r comes from a clone of c, so its distance is cleared before c's is shared between
            // the two parts.
            r->ClearDistance();
            list.ShareDistance(c, r);
        }
    }
}
