/*
 * Joins the model's data classes with the project's own two in one table and hands that table to
 * the model's registration.
 */
#include "project/DataClasses.h"

#include "core/ObjectTypeIds.h"
#include "model/ModelDataClasses.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <vector>

std::span<const DataClass> DataClasses()
{
    // The model's classes and the project's own two.
    static const std::vector<DataClass> classes = [] {
        const std::span<const DataClass> model = ModelDataClasses();
        std::vector<DataClass> all(model.begin(), model.end());
        all.push_back({&DMain::kRuntimeClass, kTypeMain});
        all.push_back({&DProject::kRuntimeClass, kTypeProject});
        return all;
    }();
    return classes;
}

void RegisterDataClasses()
{
    RegisterModelDataClasses(DataClasses());
}
