/*
 * Turns a grid layout into field rows, places a grid's cells along a chain of waypoint paths, and
 * checks the grids of a build. Laying runs late: LaySpawnGridOverPaths only queues a step, which
 * asks the managed curves for lengths, points and tangents through Mono and applies the resulting
 * rows at once. SpawnGridRows serves both laid grids and layouts filled in by hand, so the cell
 * numbering and links are the same for both. The readers and the check look at the fields of the
 * live managed instances, so they see a laid grid only after its queued step has run.
 */
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"

#include <cmath>
#include <utility>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

// An odd count leaves one column exactly on the centre line. The extern declarations in the header
// give both constants external linkage, which a namespace-scope const would otherwise lack.
const int kSpawnGridColumns = 7;
const float kSpawnGridSpacing = 4.0f;

// ---- Layouts ----------------------------------------------------------------------------------
namespace
{
// A link's step in (column, row) and its GridDirection: North toward higher
// rows, East toward higher columns, clockwise.
struct GridStep
{
    int columnStep;
    int rowStep;
    int direction;
};
// In a grid seven wide, cell 8 is column 1 of row 1: direction 0 leads to cell 15, direction 2 to
// cell 9 and direction 5 to cell 0.
const GridStep kGridSteps[] = {
    {0, 1, 0}, {1, 1, 1}, {1, 0, 2}, {1, -1, 3}, {0, -1, 4}, {-1, -1, 5}, {-1, 0, 6}, {-1, 1, 7},
};

const char kGridClass[] = "SpawnPointGrid";
const char kPathClass[] = "WaypointPath";
const char kCurveInterface[] = "IPathCurve";
// The steps of the arc-length conversion the giant mover asks for.
const int kFractionSteps = 15;
} // namespace

// Positions must come row by row, because column and row are derived from the index alone: with
// seven columns, position 9 is column 2 of row 1. Corner cell 0 gets three links, to cells 7, 8
// and 1, and an inner cell gets eight.
std::vector<GameFieldRow> SpawnGridRows(const SpawnGridLayout& layout)
{
    std::vector<std::vector<GameFieldRow>> cells;
    // Keeps the division below defined when the layout has no columns. The bounds test still uses
    // the real count, so such a layout gets no links.
    const int columns = layout.columnCount > 0 ? layout.columnCount : 1;
    for (size_t i = 0; i < layout.positions.size(); ++i)
    {
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        std::vector<std::vector<GameFieldRow>> links;
        for (const GridStep& step : kGridSteps)
        {
            const int targetColumn = column + step.columnStep;
            const int targetRow = row + step.rowStep;
            // Column and row are tested apart, before they are joined into an index. Otherwise
            // East from column 6 of row 0 would give index 7, which is column 0 of the next row.
            if (targetColumn < 0 || targetColumn >= layout.columnCount || targetRow < 0 ||
                targetRow >= layout.rowCount)
                continue;
            // The direction is stored with each link because border cells skip steps, so a link's
            // place in the list does not tell which way it leads.
            links.push_back({FieldInt("targetIndex", targetRow * layout.columnCount + targetColumn),
                             FieldBool("enabled", true), FieldInt("direction", step.direction)});
        }
        const Vector3f& p = layout.positions[i];
        cells.push_back({FieldRecordList("links", std::move(links)), FieldVector("position", {p.x, p.y, p.z}),
                         FieldVector("gridPosition", {float(column), float(row)})});
    }
    return {FieldInt("columnCount", layout.columnCount), FieldInt("rowCount", layout.rowCount),
            FieldFloat("totalLength", layout.totalLength), FieldRecordList("cells", std::move(cells))};
}

MonoBehaviour* AddSpawnGridBehaviour(GameBuildContext& context, const std::string& file, const char* name)
{
    GameObject* holder = AddPlacedObject(context.build, file, name, GamePlacement());
    // Only the tag needs the holder here; a null holder is handed on, and the caller gets whatever
    // AddGameBehaviour answers.
    if (holder != nullptr)
        holder->SetTag(context.Tag("Tags.SpawnGrid"));
    return AddGameBehaviour(context, file, holder, kGridClass);
}

// ---- Laying over paths ----------------------------------------------------------------------------
namespace
{
std::string ObjectName(const MonoBehaviour& behaviour)
{
    // Failure messages are built from this, so a behaviour without an object still yields a
    // printable name.
    const GameObject* holder = behaviour.GetGameObjectPtr();
    return holder != nullptr ? holder->GetName() : std::string("?");
}

// The script component of the class on the object of that name, or null.
MonoBehaviour* BehaviourOn(const std::string& objectName, const char* className)
{
    GameObject* holder = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, objectName.c_str()));
    if (holder == nullptr)
        return nullptr;
    // Components that are not scripts, or whose script is unset, are passed over; the first one of
    // the class wins.
    for (int i = 0; i < holder->GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(&holder->GetComponentAtIndex(i)))
            if (MonoScript* script = behaviour->GetScript())
                if (script->GetScriptClassName() == className)
                    return behaviour;
    return nullptr;
}

// One path of the chain, asked through the game's curve interface.
class ManagedCurve
{
public:
    ManagedCurve(MonoObject* curve, MonoClass* curveInterface) : m_Curve(curve), m_Interface(curveInterface) {}

    bool Length(float& length, std::string& error) const
    {
        // Mono returns a float boxed, hence the unboxing. On failure the caller's length is left
        // untouched.
        MonoObject* result = Call("get_Length", nullptr, 0, error);
        if (result != nullptr)
            length = *static_cast<float*>(mono_object_unbox(result));
        return result != nullptr;
    }

    // The point and the tangent at an arc-length fraction of this path.
    bool AtFraction(float fraction, Vector3f& point, Vector3f& tangent, std::string& error) const
    {
        // Mono takes value-type arguments as pointers to the values, so the constant needs a local
        // copy whose address can be passed.
        int steps = kFractionSteps;
        void* fractionArguments[2] = {&fraction, &steps};
        MonoObject* parameter = Call("GetParameterAtFraction", fractionArguments, 2, error);
        if (parameter == nullptr)
            return false;
        // The curve's parameter is not its arc-length fraction: equal steps of t can cover unequal
        // distances. Converting first is what keeps the grid's rows evenly spaced.
        float t = *static_cast<float*>(mono_object_unbox(parameter));
        void* pointArguments[1] = {&t};
        MonoObject* p = Call("GetPoint", pointArguments, 1, error);
        // The tangent is asked for only once the point has succeeded, so the first error is kept
        // and one null test covers both calls.
        MonoObject* d = p != nullptr ? Call("GetTangent", pointArguments, 1, error) : nullptr;
        if (d == nullptr)
            return false;
        point = *static_cast<Vector3f*>(mono_object_unbox(p));
        tangent = *static_cast<Vector3f*>(mono_object_unbox(d));
        return true;
    }

private:
    // Looks the method up on the interface and then resolves it to the curve's own implementation,
    // so any curve class behind the interface works. The callers expect boxed values, so they
    // treat null as failure, with the reason in error.
    MonoObject* Call(const char* name, void** arguments, int count, std::string& error) const
    {
        MonoMethod* declared = mono_class_get_method_from_name(m_Interface, name, count);
        MonoMethod* method = declared != nullptr ? mono_object_get_virtual_method(m_Curve, declared) : nullptr;
        if (method == nullptr)
        {
            error = std::string("the game's path curves have no ") + kCurveInterface + "." + name;
            return nullptr;
        }
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, m_Curve, arguments, &exception);
        if (exception != nullptr)
        {
            LogScriptingException(exception, 0, "");
            error = std::string(kCurveInterface) + "." + name + " threw";
            return nullptr;
        }
        return result;
    }

    MonoObject* m_Curve;
    MonoClass* m_Interface;
};

// Where a path begins is the summed length of those before it: lengths 60, 25 and 25 give starts
// 0, 60 and 85.
struct ChainPath
{
    std::string name;
    ManagedCurve curve;
    float start;
    float length;
};

// The curves of the chain's paths with their lengths; false with the reason.
bool ReadChain(const std::vector<std::string>& names, std::vector<ChainPath>& chain, float& total, std::string& error)
{
    // Needs the path scripts bound and their nodes set, since the curves are built from live
    // instances. It stops at the first path that fails.
    total = 0.0f;
    for (const std::string& name : names)
    {
        MonoBehaviour* path = BehaviourOn(name, kPathClass);
        if (path == nullptr || path->GetInstance() == nullptr)
        {
            error = "no path object '" + name + "' with a bound " + kPathClass;
            return false;
        }
        MonoObject* instance = path->GetInstance();
        MonoClass* pathClass = mono_object_get_class(instance);
        // The interface is sought in the image that holds the path class, in the global namespace.
        MonoClass* curveInterface = mono_class_from_name(mono_class_get_image(pathClass), "", kCurveInterface);
        MonoMethod* getPath = mono_class_get_method_from_name(pathClass, "get_Path", 0);
        if (curveInterface == nullptr || getPath == nullptr)
        {
            error = std::string("the game's image has no ") + kCurveInterface + " or " + kPathClass + ".get_Path";
            return false;
        }
        MonoObject* exception = nullptr;
        MonoObject* curve = mono_runtime_invoke(getPath, instance, nullptr, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, "");
        if (curve == nullptr)
        {
            error = "the path '" + name + "' gives no curve (fewer than two nodes?)";
            return false;
        }
        // The start is the total before this path's own length is added below.
        ChainPath entry{name, ManagedCurve(curve, curveInterface), total, 0.0f};
        if (!entry.curve.Length(entry.length, error))
            return false;
        // One NaN or infinite length would spoil the total and every start after it. Zero is let
        // through, and ChainAt copes with it.
        if (!std::isfinite(entry.length) || entry.length < 0.0f)
        {
            error = "the path '" + name + "' has no finite length";
            return false;
        }
        total += entry.length;
        chain.push_back(entry);
    }
    if (chain.empty())
        error = "no paths to lay the grid over";
    return !chain.empty();
}

// The point and the walker's right (flat, unit) at a distance along the chain.
bool ChainAt(const std::vector<ChainPath>& chain, float distance, Vector3f& point, Vector3f& right, std::string& error)
{
    size_t index = 0;
    // The comparison is strict, so a distance exactly on a join stays at the end of the earlier
    // path. With lengths 60, 25 and 25, distance 60 is fraction 1 of the first path and 70 is (70
    // - 60) / 25 = 0.4 of the second. The last path takes whatever lies beyond.
    while (index + 1 < chain.size() && distance > chain[index].start + chain[index].length)
        ++index;
    const ChainPath& path = chain[index];
    // A path of no length would divide by zero, so its start is used. The clamp below absorbs
    // rounding that lands slightly outside 0 to 1.
    float fraction = path.length > 0.0f ? (distance - path.start) / path.length : 0.0f;
    fraction = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
    Vector3f tangent;
    if (!path.curve.AtFraction(fraction, point, tangent, error))
        return false;
    // Leaving out y keeps a row level across a slope, and dividing by the flat length makes right
    // a unit vector, so the column spacing is not shortened on a climb.
    const float flat = std::sqrt(tangent.x * tangent.x + tangent.z * tangent.z);
    // Written as a negated comparison so that NaN fails too, along with a tangent that points
    // straight up or down.
    if (!(flat > 1e-6f) || !std::isfinite(flat))
    {
        error = "the path '" + path.name + "' has no direction on the ground at " + std::to_string(distance);
        return false;
    }
    // Ground plane XZ, y up: the right of a walker facing (x, 0, z) is (z, 0, -x).
    right = Vector3f(tangent.z / flat, 0.0f, -tangent.x / flat);
    return true;
}

bool LayGrid(MonoBehaviour& grid, const std::vector<std::string>& paths, std::string& error)
{
    std::vector<ChainPath> chain;
    float total = 0.0f;
    if (!ReadChain(paths, chain, total, error))
        return false;
    SpawnGridLayout layout;
    layout.columnCount = kSpawnGridColumns;
    // Rows about as far apart as the columns, two at least.
    layout.rowCount = std::max(2, int(std::lround(total / kSpawnGridSpacing)) + 1);
    layout.totalLength = total;
    // With seven columns this is 3, so column 0 lies 12 units to the left, column 3 on the line
    // and column 6 12 units to the right.
    const float middle = float(kSpawnGridColumns - 1) / 2.0f;
    // The last row's fraction is exactly 1, which puts it at the chain's end; the minimum of two
    // rows keeps the divisor above zero. A chain of 110 gives lround(27.5) + 1 = 29 rows, about
    // 3.93 apart.
    for (int row = 0; row < layout.rowCount; ++row)
    {
        Vector3f point, right;
        if (!ChainAt(chain, float(row) / float(layout.rowCount - 1) * total, point, right, error))
            return false;
        for (int column = 0; column < layout.columnCount; ++column)
            layout.positions.push_back(point + right * ((float(column) - middle) * kSpawnGridSpacing));
    }
    // A table of its own, applied on the spot, because the shared field rows have already been set
    // when this step runs.
    GameFieldTable rows;
    for (GameFieldRow& row : SpawnGridRows(layout))
        rows.Add(&grid, std::move(row));
    return rows.Apply(error);
}
} // namespace

void LaySpawnGridOverPaths(GameBuildContext& context, MonoBehaviour* grid, const std::vector<std::string>& paths)
{
    if (grid == nullptr)
        return;
    // The path names are copied because the caller's list may be gone when the step runs. The grid
    // is held by pointer and must live until then.
    context.afterFields.push_back([grid, paths](GameBuildContext& after) {
        std::string reason;
        if (!LayGrid(*grid, paths, reason))
            after.Fail("the spawn grid '" + ObjectName(*grid) + "' cannot be laid: " + reason);
    });
}

// ---- The check ---------------------------------------------------------------------------------------
namespace
{
// Mono copies the field's raw value into the variable, so T must match the managed type exactly:
// int32_t for an int, a pointer for a reference. False means the class has no such field, and the
// value is then unchanged.
template <class T>
bool ReadField(MonoObject* holder, const char* name, T& value)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(holder), name);
    if (field == nullptr)
        return false;
    mono_field_get_value(holder, field, &value);
    return true;
}

// The elements of a List<T> of classes.
std::vector<MonoObject*> ListElements(MonoObject* list)
{
    // Reads the list's private fields directly. The backing array is usually longer than the list,
    // so _size sets the end and the array length is only a second bound. A null or unreadable list
    // comes back empty, and the caller sees zero cells.
    std::vector<MonoObject*> elements;
    int32_t size = 0;
    MonoArray* items = nullptr;
    if (list == nullptr || !ReadField(list, "_size", size) || !ReadField(list, "_items", items) || items == nullptr)
        return elements;
    for (int32_t i = 0; i < size && uintptr_t(i) < mono_array_length(items); ++i)
        elements.push_back(mono_array_get(items, MonoObject*, i));
    return elements;
}

bool CheckGrid(MonoObject* grid, std::string& error)
{
    int32_t columns = 0, rows = 0;
    MonoObject* list = nullptr;
    if (!ReadField(grid, "columnCount", columns) || !ReadField(grid, "rowCount", rows) ||
        !ReadField(grid, "cells", list))
    {
        error = "its class has no columnCount, rowCount or cells";
        return false;
    }
    const std::vector<MonoObject*> cells = ListElements(list);
    // Widened to 64 bits so that two large 32-bit counts cannot overflow into a number that
    // happens to match.
    const int64_t expected = int64_t(columns) * int64_t(rows);
    if (columns < 0 || rows < 0 || int64_t(cells.size()) != expected)
    {
        error = "it holds " + std::to_string(cells.size()) + " cells, not rowCount " + std::to_string(rows) +
                " x columnCount " + std::to_string(columns) + " = " + std::to_string(expected);
        return false;
    }
    for (size_t i = 0; i < cells.size(); ++i)
    {
        MonoArray* links = nullptr;
        if (cells[i] == nullptr || !ReadField(cells[i], "links", links))
        {
            error = "its cell " + std::to_string(i) + " is missing";
            return false;
        }
        // A null links array counts as a cell without links; only a missing field or a null link
        // is refused.
        for (uintptr_t l = 0; links != nullptr && l < mono_array_length(links); ++l)
        {
            MonoObject* link = mono_array_get(links, MonoObject*, l);
            int32_t target = 0;
            if (link == nullptr || !ReadField(link, "targetIndex", target))
            {
                error = "the link " + std::to_string(l) + " of its cell " + std::to_string(i) + " is missing";
                return false;
            }
            // A 7 x 36 grid has 252 cells, so targets 0 to 251 pass.
            if (target < 0 || int64_t(target) >= expected)
            {
                error = "the link " + std::to_string(l) + " of its cell " + std::to_string(i) + " leads to cell " +
                        std::to_string(target) + ", outside its " + std::to_string(expected) + " cells";
                return false;
            }
        }
    }
    return true;
}
} // namespace

int SpawnGridRowCount(MonoBehaviour& grid)
{
    int32_t rows = 0;
    MonoObject* instance = grid.GetInstance();
    return instance != nullptr && ReadField(instance, "rowCount", rows) ? rows : 0;
}

bool SpawnGridCellPosition(MonoBehaviour& grid, int column, int row, Vector3f& position)
{
    MonoObject* instance = grid.GetInstance();
    int32_t columns = 0, rows = 0;
    MonoObject* list = nullptr;
    // Column and row are each checked against their own count, so column 7 of a seven-wide grid is
    // refused rather than read as the start of the next row.
    if (instance == nullptr || !ReadField(instance, "columnCount", columns) || !ReadField(instance, "rowCount", rows) ||
        !ReadField(instance, "cells", list) || column < 0 || column >= columns || row < 0 || row >= rows)
        return false;
    const std::vector<MonoObject*> cells = ListElements(list);
    const size_t index = size_t(row) * size_t(columns) + size_t(column);
    // The list may hold fewer cells than its counts claim, so the index is tested against the real
    // size as well.
    return index < cells.size() && cells[index] != nullptr && ReadField(cells[index], "position", position);
}

void CheckGameSpawnGrids(GameBuildContext& context)
{
    // Run this after the queued laying steps, or a grid still waiting for one is judged on its
    // earlier contents. Grids without a bound instance are skipped.
    for (Object* object : context.build.GetObjects())
    {
        MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(object);
        MonoScript* script = behaviour != nullptr ? behaviour->GetScript() : nullptr;
        if (script == nullptr || script->GetScriptClassName() != kGridClass || behaviour->GetInstance() == nullptr)
            continue;
        std::string reason;
        if (!CheckGrid(behaviour->GetInstance(), reason))
            context.Fail("the spawn grid '" + ObjectName(*behaviour) + "' is refused: " + reason);
    }
}
