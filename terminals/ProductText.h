#pragma once

#include <string>

// The product text of id (see ProductTextId) for the brand of the current terminal model. Without
// a current terminal the texts are those of this build's own brand.
std::string GetProductText(int id);
