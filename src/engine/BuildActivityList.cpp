/*
 * Builds the activity list in one pass over the samples, then reshapes it in place. The pass
 * starts with the first long-enough sample and lets each later one either extend the current
 * activity or open a new one, while distance found outside driving is carried along until a
 * driving activity can take it. Choosing the day start comes before merging, because the rotation
 * can create new neighbours of one kind. The current marks of both lists serve as the cursors of
 * the pass.
 */
#include "engine/BuildActivityList.h"

#include "activities/TActivite.h"
#include "activities/TRecap.h"

namespace {

TActivite* copyOf(const TActivite& c, std::int32_t start, std::int32_t duration) {
    return TActivite::create(c.kind(), start, duration, c.km(), c.conso());
}

void absorb(TActivite& into, const TActivite& from) {
    into.setDuration(into.duration() + from.duration());
    into.setKm(into.km() + from.km());
    into.setConso(into.conso() + from.conso());
}

} // namespace

void buildActivityList(TRecap& samples, TRecap& activities, const std::function<void()>& dayTotals) {
    activities.ClearAndFree();
    samples.setCurrent(samples.first());
    // Short leading pieces are skipped, so the first activity must begin where the first sample
    // did to leave no gap.
    const std::int32_t firstStart = samples.first() != nullptr ? samples.first()->start() : 0;
    std::int32_t carriedKm = 0;
    std::int32_t carriedDuration = 0;
    TActivite* lastDriving = nullptr;

    // The first long-enough activity takes the time (and the distance) of the short pieces before it.
    while (TActivite* c = samples.current()) {
        samples.setCurrent(samples.NextOf(c));
        if (!samples.IsTooShort(c)) {
            TActivite* n = copyOf(*c, firstStart, c->duration() + carriedDuration);
            if (n->isDriving()) {
                n->setKm(n->km() + carriedKm);
                lastDriving = n;
                carriedKm = 0;
            }
            activities.InsertAfter(n, nullptr);
            activities.setCurrent(n);
            break;
        }
        carriedKm += c->km();
        carriedDuration += c->duration();
    }

    // Entered only when the loop above has inserted an activity, as otherwise no current sample
    // remains; f is therefore set.
    while (TActivite* c = samples.current()) {
        TActivite* const f = activities.current();
        TActivite* const next = samples.NextOf(c);
        if (c->kind() == 'T' && next != nullptr && next->isDriving() && next->duration() <= 2) {
            // A minute of driving inside work is the stylus moving the vehicle, not a drive.
            c->setDuration(c->duration() + next->duration());
            // The sample is not advanced: it is looked at again with its longer duration and its
            // new successor, before the too-short test.
            samples.RemoveAndFree(next);
            continue;
        }
        if (!samples.IsTooShort(c)) {
            if (c->kind() == f->kind()) {
                absorb(*f, *c);
            } else {
                TActivite* n = copyOf(*c, c->start(), c->duration());
                if (n->isDriving()) {
                    n->setKm(n->km() + carriedKm);
                    lastDriving = n;
                    carriedKm = 0;
                }
                activities.InsertAfter(n, f);
                activities.setCurrent(n);
                if (n != activities.first()) {
                    TActivite* p = activities.PreviousOf(n);
                    // Two units make a minute, so an odd start lies on a half minute. The start
                    // moves up by one while the end stays, and the activity before fills the gap:
                    // 0+7 and 7+5 become 0+8 and 8+4. It is done to the predecessor, whose
                    // duration is final once a successor exists.
                    if (p->start() > 0 && p->start() % 2 == 1) {
                        p->setStart(p->start() + 1);
                        p->setDuration(p->duration() - 1);
                        if (TActivite* before = activities.PreviousOf(p)) {
                            before->setDuration(before->duration() + 1);
                        }
                    }
                }
            }
        } else {
            f->setDuration(f->duration() + c->duration());
            if (f->isDriving()) {
                f->setKm(f->km() + c->km());
                f->setConso(f->conso() + c->conso());
            } else {
                carriedKm += c->km();
            }
        }
        samples.setCurrent(next);
    }
    // Distance left over after the last drive goes back to that drive. This must precede the two
    // calls below, which can free the activity lastDriving points to.
    if (lastDriving != nullptr) {
        lastDriving->setKm(lastDriving->km() + carriedKm);
    }
    ChooseDayStart(activities);
    MergeAndAlign(activities);
    if (dayTotals) {
        dayTotals();
    }
}

void ChooseDayStart(TRecap& activities) {
    TActivite* const first = activities.first();
    TActivite* const last = activities.last();
    TActivite* longest = nullptr;
    std::int32_t longestDuration = 0;
    for (TActivite* a : activities) {
        if (!a->isRest()) {
            continue;
        }
        std::int32_t duration = a->duration();
        // A rest at both ends is one rest running across the end of the list, so the first one is
        // weighed with both durations.
        if (a == first && last != first && last->isRest()) {
            duration += last->duration();
        }
        // The strict comparison keeps the earlier of two equal rests.
        if (longest == nullptr || duration > longestDuration) {
            longest = a;
            longestDuration = duration;
        }
    }
    if (longest == nullptr) {
        return;
    }
    TActivite* d = activities.NextCyclic(longest);
    while (d != longest && d->isRest()) {
        d = activities.NextCyclic(d);
    }
    // Nothing to rotate when the list holds only rests or already starts at the right activity.
    if (d == longest || d == first) {
        return;
    }
    // After the rotation these two would be neighbours. Rest 100, work 50, driving 30, rest 60
    // becomes work 50, driving 30, rest 160.
    if (last != first && last->kind() == first->kind()) {
        absorb(*last, *first);
        activities.RemoveAndFree(first);
    }
    activities.RotateToFirst(d);
}

void MergeAndAlign(TRecap& activities) {
    TActivite* running = activities.first();
    if (running == nullptr) {
        return;
    }
    if (!running->isDriving()) {
        running->setKm(0);
    }
    TActivite* cursor = activities.NextOf(running);
    while (cursor != nullptr) {
        // The km are cleared before the merge below, or absorb would add them to the running
        // activity.
        if (!cursor->isDriving()) {
            cursor->setKm(0);
        }
        while (cursor != nullptr && cursor->kind() == running->kind()) {
            absorb(*running, *cursor);
            TActivite* const merged = cursor;
            // The cursor steps on before the merged activity is freed, since its successor can no
            // longer be asked for afterwards.
            cursor = activities.NextOf(cursor);
            if (cursor != nullptr && !cursor->isDriving()) {
                cursor->setKm(0);
            }
            activities.RemoveAndFree(merged);
        }
        // Aligned only now that all equal neighbours have added their durations.
        running->AlignToMinutes();
        if (cursor == nullptr) {
            break;
        }
        running = cursor;
        cursor = activities.NextOf(cursor);
    }
    // Covers the last activity when it became the running one with nothing after it, which ends
    // the loop before its own alignment.
    running->AlignToMinutes();
    activities.setCurrent(nullptr);
}
