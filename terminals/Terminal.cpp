#include "terminals/Terminal.h"

TObject* Terminal::GetObjectHandler(std::uint32_t)
{
    return nullptr;
}
