/*
 * Holds the single editor table, created with empty slots on first use.
 */
#include "terminalpicture/PictureItemEditors.h"

PictureItemEditors& GetPictureItemEditors()
{
    static PictureItemEditors editors;
    return editors;
}
