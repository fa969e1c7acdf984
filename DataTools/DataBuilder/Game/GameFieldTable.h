#pragma once
// The stored fields of the game's behaviours, set through the managed
// runtime so that the write transfer stores them with the scene: numbers,
// flags, texts, vectors and colours, number arrays, word lists, and
// references to game objects, components, prefabs (game objects under an
// inactive holder) and assets, alone or as arrays and lists, lists of
// records (new objects of a serializable class, each with its own rows, which
// may hold lists of records in turn), number lists, GUI styles and GUI
// contents. Rows are
// gathered while the scenes are built and set once every object exists, so
// a row may refer to an object made after its behaviour.
//
// Sections: rows; the table.

#include <string>
#include <vector>

#include "Runtime/Math/Color.h"

class MonoBehaviour;
class Object;

// ---- Rows -------------------------------------------------------------------------------------
// The object a reference names: a game object by name ("GameObject"), the
// component of a class on the game object of that name (an engine class such
// as "Transform", or a script class), an asset of an engine class by its
// own name ("Material"), or, when no game object has the name, a data asset
// of a script class by its own name ("AudioAsset").
struct GameObjectReference
{
    std::string objectName;
    std::string className;
    // When set, the reference is this object, whatever else bears its name
    // (parts that every giant of the build has); the name then only describes it.
    Object* object = nullptr;
};

// A GUI style's look, written into a GUIStyle field (made when null).
struct GameStyleLook
{
    std::string name;
    // The normal state's background: a Texture2D by its name; empty for none.
    std::string background;
    // A Font by its name; empty for none (the skin's).
    std::string font;
    int border[4] = {0, 0, 0, 0}; // left, right, top, bottom
    int padding[4] = {0, 0, 0, 0};
    int fontSize = 0;
    int alignment = 0; // the GUI's text anchor: 4 middle centre
    bool wordWrap = false;
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    // The hover state (a button's held look), set only when hover is true:
    // its background by name (empty for none) and its text colour.
    bool hover = false;
    std::string hoverBackground;
    ColorRGBAf hoverTextColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
};

enum class GameFieldKind
{
    Int,
    Float,
    Bool,
    String,
    Vector,       // 2 to 4 numbers: Vector2, Vector3, Vector4, Quaternion or Color
    IntArray,     // the numbers, into an int[] or an array of a 32-bit enumeration
    StringList,   // the text's words, into a List<string> or a string[]
    Reference,    // the first reference
    ReferenceList, // every reference, into an array or a List<T>
    RecordList,   // one new element per record, its fields set by the record's rows, into an array or a List<T>
    FloatList,    // the numbers, into a float[] or a List<float>
    Style,        // the style look, into a GUIStyle
    Content       // the text and the first reference (an image, or none), into a GUIContent
};

struct GameFieldRow
{
    std::string path; // "field" or "field.nestedField"
    GameFieldKind kind = GameFieldKind::Int;
    std::vector<float> numbers;
    std::string text;
    std::vector<GameObjectReference> references;
    std::vector<std::vector<GameFieldRow>> records;
    GameStyleLook style;
};

// ---- The table --------------------------------------------------------------------------------------
class GameFieldTable
{
public:
    // A row for the behaviour, set by Apply.
    void Add(MonoBehaviour* behaviour, GameFieldRow row);
    // A record list that joins the behaviour's earlier record list of the
    // same path, so that several parts of a build can fill one list (the
    // giant's animation entries); a new row when there is none yet.
    void AddRecords(MonoBehaviour* behaviour, GameFieldRow row);
    // Sets every row on its bound behaviour; false, with the reasons, when a
    // field or a referenced object is missing (the other rows are set).
    bool Apply(std::string& error);
    void Clear() { m_Rows.clear(); }

private:
    struct Entry
    {
        MonoBehaviour* behaviour;
        GameFieldRow row;
    };
    std::vector<Entry> m_Rows;
};

// Row makers for tables that read as data.
GameFieldRow FieldInt(const std::string& path, int value);
GameFieldRow FieldFloat(const std::string& path, float value);
GameFieldRow FieldBool(const std::string& path, bool value);
GameFieldRow FieldString(const std::string& path, const std::string& value);
GameFieldRow FieldVector(const std::string& path, std::vector<float> numbers);
GameFieldRow FieldReference(const std::string& path, const std::string& objectName, const std::string& className);
// A reference to the object itself (a component or a game object), not looked up by name.
GameFieldRow FieldObjectReference(const std::string& path, Object& object);
GameFieldRow FieldReferenceList(const std::string& path, std::vector<GameObjectReference> references);
GameFieldRow FieldRecordList(const std::string& path, std::vector<std::vector<GameFieldRow>> records);
GameFieldRow FieldFloatList(const std::string& path, std::vector<float> numbers);
GameFieldRow FieldStyle(const std::string& path, const GameStyleLook& look);
// imageName names a Texture2D; empty for no image.
GameFieldRow FieldContent(const std::string& path, const std::string& text, const std::string& imageName = "");
