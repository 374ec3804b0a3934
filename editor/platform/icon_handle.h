#pragma once
// What an icon handle holds: its picture.

#include <QImage>

struct HICON__ {
    QImage image;
};
