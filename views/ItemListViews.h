#pragma once

// Makes the time channel, alarm group, function key and LED lists the view classes of their kinds,
// and lets a double click on a key or LED of the terminal picture open its list.
void RegisterItemListViews();
