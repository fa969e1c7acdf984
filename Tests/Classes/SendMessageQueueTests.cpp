// The native-to-script message queue: entries delivered in order and then
// dropped, the two lines for messages that reach no script, a message queued
// during delivery kept for the next one, and arguments converted at most ten
// levels deep.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "Classes/SendMessageQueue.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Leaves the argument at its default, which the target logs as type 0.
SendMessageEntry Entry(const std::string& object, const std::string& method)
{
    SendMessageEntry entry;
    entry.objectName = object;
    entry.methodName = method;
    return entry;
}

// Objects by name, each with the methods its scripts have; records deliveries.
class RecordingTarget : public SendMessageTarget
{
public:
    std::map<std::string, std::string> methods; // object name -> "A,B,"
    std::string log;
    SendMessageQueue* queue = nullptr;          // queued into during delivery of "Requeue"

    // The handle is the address of the object's method list, which Deliver casts back to a string.
    // Map elements do not move when others are added, so a handle stays good while its object is
    // in the map.
    void* FindObject(const std::string& name) override
    {
        auto found = methods.find(name);
        return found != methods.end() ? &found->second : nullptr;
    }
    bool Deliver(void* object, const std::string& method, const SendMessageValue& argument) override
    {
        // The added comma keeps a name from matching the start of a longer one: "Go," is not found
        // in "Gone,".
        if (static_cast<std::string*>(object)->find(method + ",") == std::string::npos)
            return false;
        log += method + "(" + std::to_string(argument.type) + ") ";
        // Pushes while the queue is being processed, the case the next-frame test is about. It
        // needs queue set by the test.
        if (method == "Requeue" && queue != nullptr)
            queue->Push(Entry("Camera", "Later"));
        return true;
    }
};

TEST(SendMessageQueue, DeliversInOrderAndReportsMessagesThatReachNoScript)
{
    SendMessageQueue queue;
    RecordingTarget target;
    target.methods["Camera"] = "Go,Stop,";
    // Built apart from the others because it carries an argument, then moved into the queue last.
    SendMessageEntry withArgument = Entry("Camera", "Stop");
    withArgument.argument.type = SendMessageValue::kInteger;
    queue.Push(Entry("Camera", "Go"));
    queue.Push(Entry("Nobody", "Go"));
    queue.Push(Entry("Camera", "Missing"));
    queue.Push(Entry("", ""));
    queue.Push(std::move(withArgument));
    // Must exist before the queue is processed, or the lines for undelivered messages would escape
    // it.
    LogCapture capture;
    ProcessSendMessageQueue(queue, target);
    // The number in brackets is the argument's type, 0 for a default argument and 2 for kInteger.
    // The failed messages between the two do not stop the later one.
    EXPECT_EQ(target.log, "Go(0) Stop(2) ");
    EXPECT_EQ(capture.Console(), "SendMessage: object Nobody not found!\n"
                                 "SendMessage: object Camera does not have receiver for function Missing!\n"
                                 "SendMessage: object  not found!\n");
    EXPECT_EQ(queue.GetCount(), 0u);
    target.log.clear();
    // A second pass delivers nothing, so entries are dropped whether or not they reached a script.
    ProcessSendMessageQueue(queue, target);
    EXPECT_EQ(target.log, "");
}

TEST(SendMessageQueue, AMessageQueuedDuringDeliveryWaitsForTheNextFrame)
{
    SendMessageQueue queue;
    RecordingTarget target;
    target.methods["Camera"] = "Requeue,Later,";
    target.queue = &queue;
    queue.Push(Entry("Camera", "Requeue"));
    // Were the new entry handled in the same pass, the log would already hold Later, and a message
    // that queues itself would never let the pass end.
    ProcessSendMessageQueue(queue, target);
    EXPECT_EQ(target.log, "Requeue(0) ");
    // Exactly one entry waits: the delivered one is gone and the one pushed meanwhile has survived
    // the clearing.
    ASSERT_EQ(queue.GetCount(), 1u);
    ProcessSendMessageQueue(queue, target);
    EXPECT_EQ(target.log, "Requeue(0) Later(0) ");
}

// Four threads push 250 entries each into one queue with no lock of their own, so the queue itself
// must keep the 1000 pushes apart.
TEST(SendMessageQueue, ProducersOnOtherThreadsAreAllDelivered)
{
    SendMessageQueue queue;
    RecordingTarget target;
    target.methods["Camera"] = "Go,";
    std::thread producers[4];
    for (std::thread& producer : producers)
        producer = std::thread([&queue] {
            for (int i = 0; i < 250; ++i)
                queue.Push(Entry("Camera", "Go"));
        });
    // All producers are finished before processing starts, so a single pass has to deliver
    // everything.
    for (std::thread& producer : producers)
        producer.join();
    ProcessSendMessageQueue(queue, target);
    size_t delivered = 0;
    // Each delivery adds "Go(0) " to the log, so counting "Go" counts deliveries.
    for (size_t at = target.log.find("Go"); at != std::string::npos; at = target.log.find("Go", at + 1))
        ++delivered;
    EXPECT_EQ(delivered, 1000u);
}

// Builds a text picture of the converted value: i5, f2.5, s'x', [a,b], null.
class TextBuilder : public SendMessageValueBuilder
{
public:
    std::vector<std::string> values;
    // The handle is the value's position counted from 1, disguised as a pointer. Counting from 0
    // would make the first value's handle null, which stands for the null value.
    void* Keep(std::string text)
    {
        values.push_back(std::move(text));
        return reinterpret_cast<void*>(values.size());
    }
    static std::string Text(const std::vector<std::string>& values, void* handle)
    {
        return handle == nullptr ? "null" : values[reinterpret_cast<size_t>(handle) - 1];
    }
    void* Integer(int32_t value) override { return Keep("i" + std::to_string(value)); }
    // Keeps three characters of the six-decimal text: 2.5 gives "2.500000" and then "2.5". That
    // suits values from 0 up to below 10.
    void* Float(float value) override { return Keep("f" + std::to_string(value).substr(0, 3)); }
    void* String(const std::string& text) override { return Keep("s'" + text + "'"); }
    // Opens the picture with the element count and no closing bracket; SetElement appends each
    // element and a semicolon after it.
    void* ObjectArray(int count) override { return Keep("[" + std::to_string(count) + ":"); }
    void SetElement(void* array, int, void* element) override
    {
        // Copies the element's text as it is now, so a nested array must be complete before it is
        // put into its parent. The index is ignored, and the order of calls decides the order of
        // the text.
        values[reinterpret_cast<size_t>(array) - 1] += Text(values, element) + ";";
    }
};

// Wraps an integer in depth - 1 arrays of one element each: Nested(1) is the bare integer 1,
// Nested(3) an array holding an array holding 3.
SendMessageValue Nested(int depth)
{
    SendMessageValue value;
    value.type = SendMessageValue::kInteger;
    value.integer = depth;
    for (int i = 1; i < depth; ++i)
    {
        SendMessageValue outer;
        outer.type = SendMessageValue::kArray;
        outer.elements.push_back(std::move(value));
        // Both moves avoid copying the whole nest at each level; value is assigned anew right
        // after it was moved from.
        value = std::move(outer);
    }
    return value;
}

TEST(SendMessageQueue, ArgumentsConvertByTypeAndNestAtMostTenDeep)
{
    struct Case
    {
        SendMessageValue value;
        const char* text;
    };
    SendMessageValue integer;
    integer.type = SendMessageValue::kInteger;
    integer.integer = -5;
    SendMessageValue number;
    number.type = SendMessageValue::kFloat;
    number.number = 2.5f;
    SendMessageValue text;
    text.type = SendMessageValue::kString;
    text.text = "hi";
    SendMessageValue unknown;
    // A type the converter has no case for must come out as null, both alone and as an array
    // element, where it still takes its place.
    unknown.type = 7;
    SendMessageValue array;
    array.type = SendMessageValue::kArray;
    array.elements = {integer, text, unknown};
    SendMessageValue empty;
    empty.type = SendMessageValue::kString;
    // Nested(11) shows the cut: its ten arrays are all built, but the integer inside them is the
    // eleventh level and becomes null.
    const Case cases[] = {
        {SendMessageValue(), "null"},
        {integer, "i-5"},
        {number, "f2.5"},
        {text, "s'hi'"},
        {empty, "s''"},
        {unknown, "null"},
        {array, "[3:i-5;s'hi';null;"},
        // Ten levels: the innermost integer is the tenth and still converted.
        {Nested(10), "[1:[1:[1:[1:[1:[1:[1:[1:[1:i10;;;;;;;;;"},
        {Nested(11), "[1:[1:[1:[1:[1:[1:[1:[1:[1:[1:null;;;;;;;;;;"},
    };
    for (const Case& c : cases)
    {
        // A fresh builder for each case, so handles start from 1 and no text carries over.
        TextBuilder builder;
        // values is passed by reference, so Text sees what the conversion adds, whichever argument
        // is evaluated first.
        EXPECT_EQ(TextBuilder::Text(builder.values, ConvertSendMessageValue(c.value, builder)), c.text);
    }
}
} // namespace
