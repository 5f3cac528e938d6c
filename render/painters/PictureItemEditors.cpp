/*
 * Hands out one shared PictureItemEditors object, made on the first call.
 */
#include "render/painters/PictureItemEditors.h"

PictureItemEditors& GetPictureItemEditors()
{
    static PictureItemEditors editors;
    return editors;
}
