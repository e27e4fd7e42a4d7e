// Package.cpp: the stocks of the boosters overview.
#include "meta/Package.h"

#include "meta/BoosterStock.h"
#include "platform/Render.h"

using namespace pv;

void Package::Start()
{
    for (size_t k = 0; k < amount.size(); ++k)
        if (Text* t = amount[k].Get()) t->text = "x" + std::to_string(BoosterStock(kOrder[k]));
}
