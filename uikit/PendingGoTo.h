#pragma once

class DBase;

// The object a list is asked to go to when it opens: the object editor records it before it opens
// or activates the list that holds the object; the list goes to it at the end of its first fill
// and clears the record (on hint 12 it goes to the object and clears the record when it holds it).
// The key and LED lists are asked for a row instead: the key or LED number less 1.
enum class GoToList : int { LocalKeys, GlobalKeys, Leds, Alarms, AlarmGroups, TimeChannels, Symbols, Count };

void SetPendingGoToObject(GoToList list, DBase* object);
void SetPendingGoToRow(GoToList list, int row);
// The recorded object (null when none) or row (-1 when none); reading does not clear.
DBase* GetPendingGoToObject(GoToList list);
int GetPendingGoToRow(GoToList list);
void ClearPendingGoTo(GoToList list);
