/*
 * Builds the status and caption strings by concatenation, with numbers in plain decimal. For
 * example, map 3, cell (4,7) and value 5 give "Level 3 - Tile(4,7):5".
 */
#include "editor_texts.h"

std::wstring cellStatusText(int mapNumber, int x, int y, int value) {
    return L"Level " + std::to_wstring(mapNumber) + L" - Tile(" + std::to_wstring(x) + L"," +
           std::to_wstring(y) + L"):" + std::to_wstring(value);
}

std::wstring mapStatusText(int mapNumber) {
    return L"Level " + std::to_wstring(mapNumber) + L" - Tile(-,-):-";
}

std::wstring captionText(bool modified, const std::wstring& fileName) {
    std::wstring caption = L"Plinder - ";
    if (modified)
        caption += L"[modified]";
    caption += fileName;
    return caption;
}
