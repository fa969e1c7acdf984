/*
 * Turns a table of screen elements into interface elements under one root: each row's element is
 * made first, then its layout and grid fields are recorded against it.
 */
#include "DataTools/DataBuilder/Game/GameScreenElements.h"

#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "Runtime/Mono/MonoBehaviour.h"

void AddScreenElements(GameBuildContext& context, const std::string& file, GameObject* root,
                       const GameScreenElement* elements, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const GameScreenElement& entry = elements[i];
        MonoBehaviour* element = AddInterfaceElement(context, file, root, context.Constant(entry.idConstant), entry.rect);
        context.fields.Add(element, FieldVector("layout.pivot.point", {0.0f, 0.0f}));
        context.fields.Add(element, FieldInt("layout.scaling.mode", 0));
        // Counts of 1 write no field, so a row of 1 column and 3 rows gets only grid.rows = 3.
        if (entry.columns != 1)
            context.fields.Add(element, FieldInt("grid.columns", entry.columns));
        if (entry.rows != 1)
            context.fields.Add(element, FieldInt("grid.rows", entry.rows));
        if (!entry.rowLines.empty())
            context.fields.Add(element, FieldFloatList("grid.rowLines", entry.rowLines));
    }
}
