#pragma once

#include <functional>

class TRecap;

// Turns the sample list of a chart (one activity per run of equal kinds, from time 0) into its activity
// list: too-short pieces are absorbed by their predecessor (driving keeps their distance, the other kinds
// carry it to the next driving activity), a one-minute driving piece after work becomes work, the day is
// made to start after the longest rest, neighbours of one kind are merged and the ends are put on whole
// minutes. The activity list is emptied and freed first; the sample list keeps its activities (a one-minute
// driving piece absorbed by work is freed). dayTotals, when given, is called at the end to compute the day
// totals of the slot.
void buildActivityList(TRecap& samples, TRecap& activities, const std::function<void()>& dayTotals = {});

// Rotates the list so that the day starts with the first activity after the longest rest; a rest split
// across the end of the list is joined into one at the end.
void ChooseDayStart(TRecap& activities);

// Merges neighbours of one kind from the first activity on, clears the km of everything but driving and
// moves the ends of each activity down to whole minutes.
void MergeAndAlign(TRecap& activities);
