#pragma once
// The texts the editor shows: the status text in the frame around the map and the caption.

#include <string>

// "Level %d - Tile(%d,%d):%d": the map number (1..256), the cell and its value.
std::wstring cellStatusText(int mapNumber, int x, int y, int value);
// "Level %d - Tile(-,-):-": the map number, no cell.
std::wstring mapStatusText(int mapNumber);
// "Plinder - ", then "[modified]" while there are unsaved changes, then the file name.
std::wstring captionText(bool modified, const std::wstring& fileName);
