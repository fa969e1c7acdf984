// The script math types on the managed runtime against the engine's math on
// the same 10^6 values, each pair in the same run: Vector3 addition, Dot,
// Cross, Normalize, rotation times vector and the matrix product.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Benchmarks/Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const int kCount = 1000000;
// Three floats for a, three for b, four for the rotation and sixteen for the matrix. The offsets
// 3, 6 and 10 in Fixture follow from this, and the script's SetData must split its records the
// same way.
const int kFloatsPerRecord = 26;

// Inputs are shared by the benchmarks and must stay unchanged; the result vectors are overwritten
// by each run.
struct NativeData
{
    std::vector<Vector3f> a, b, vectorResults;
    std::vector<Quaternionf> rotations;
    std::vector<Matrix4x4f> matrices, matrixResults;
    std::vector<float> floatResults;
};

// Both sides filled with the same values.
struct Fixture
{
    MonoClass* loops = nullptr;
    NativeData native;

    Fixture()
    {
        loops = GetBenchmarkClass("MathLoops");
        // A fixed seed gives the same values in each process, so runs can be compared.
        std::mt19937 random(32);
        std::uniform_real_distribution<float> value(-2.0f, 2.0f);
        MonoArray* values = mono_array_new(mono_domain_get(), mono_get_single_class(), size_t(kCount) * kFloatsPerRecord);
        // Points into the managed array itself, where the floats lie side by side. The fill and
        // the native copies are finished with it before the script call below.
        float* data = mono_array_addr(values, float, 0);
        for (size_t i = 0; i < size_t(kCount) * kFloatsPerRecord; ++i)
            data[i] = value(random);
        native.a.resize(kCount);
        native.b.resize(kCount);
        native.rotations.resize(kCount);
        native.matrices.resize(kCount);
        for (int i = 0; i < kCount; ++i)
        {
            const float* record = data + size_t(i) * kFloatsPerRecord;
            native.a[i] = Vector3f(record);
            native.b[i] = Vector3f(record + 3);
            // The four components are raw random values, so this is not a unit quaternion and the
            // product also scales the vector. The cost of the arithmetic is what counts here.
            native.rotations[i] = Quaternionf(record[6], record[7], record[8], record[9]);
            native.matrices[i] = Matrix4x4f(record + 10);
        }
        // Sized once here so that the timed loops do not allocate.
        native.vectorResults.resize(kCount);
        native.floatResults.resize(kCount);
        native.matrixResults.resize(kCount);
        int count = kCount;
        // Mono takes a reference argument as the object pointer itself and a value type by its
        // address, hence values but &count.
        void* arguments[] = {values, &count};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(loops, "SetData", 2), nullptr, arguments, &thrown);
    }
};

// Built on the first call and then shared, so the 26 million random floats are made once per
// process.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

template <class Operation>
void Compare(benchmark::State& state, const char* managedName, Operation native)
{
    // Fetching the fixture first also runs SetData, so the script side has its arrays before the
    // managed loop starts.
    NativeData& data = GetFixture().native;
    // The managed loop is the measured side and the native one the reference. Both handle kCount
    // values per call, which is the count passed for per-value figures.
    benchmark_support::CompareWithReference(state, ManagedLoop("MathLoops", managedName, kCount),
                                            [&data, native] { native(data); }, kCount);
}

void BM_Vector3AddAgainstNative(benchmark::State& state)
{
    Compare(state, "Add", [](NativeData& d) {
        for (int i = 0; i < kCount; ++i)
            d.vectorResults[i] = d.a[i] + d.b[i];
    });
}
BENCHMARK(BM_Vector3AddAgainstNative)->Unit(benchmark::kMillisecond);

void BM_Vector3DotAgainstNative(benchmark::State& state)
{
    // Dot yields a scalar, so it writes to floatResults; the other vector benchmarks share
    // vectorResults.
    Compare(state, "Dot", [](NativeData& d) {
        for (int i = 0; i < kCount; ++i)
            d.floatResults[i] = Dot(d.a[i], d.b[i]);
    });
}
BENCHMARK(BM_Vector3DotAgainstNative)->Unit(benchmark::kMillisecond);

void BM_Vector3CrossAgainstNative(benchmark::State& state)
{
    Compare(state, "Cross", [](NativeData& d) {
        for (int i = 0; i < kCount; ++i)
            d.vectorResults[i] = Cross(d.a[i], d.b[i]);
    });
}
BENCHMARK(BM_Vector3CrossAgainstNative)->Unit(benchmark::kMillisecond);

void BM_Vector3NormalizeAgainstNative(benchmark::State& state)
{
    Compare(state, "Normalize", [](NativeData& d) {
        for (int i = 0; i < kCount; ++i)
            d.vectorResults[i] = NormalizeSafe(d.a[i]);
    });
}
BENCHMARK(BM_Vector3NormalizeAgainstNative)->Unit(benchmark::kMillisecond);

void BM_QuaternionTimesVector3AgainstNative(benchmark::State& state)
{
    Compare(state, "Rotate", [](NativeData& d) {
        for (int i = 0; i < kCount; ++i)
            d.vectorResults[i] = RotateVectorByQuat(d.rotations[i], d.a[i]);
    });
}
BENCHMARK(BM_QuaternionTimesVector3AgainstNative)->Unit(benchmark::kMillisecond);

void BM_Matrix4x4ProductAgainstNative(benchmark::State& state)
{
    Compare(state, "MatrixProduct", [](NativeData& d) {
        // Pairs each matrix with its mirror from the far end: 0 with 999999, 1 with 999998.
        // Products go to a separate vector, so the inputs are the same in each round.
        for (int i = 0; i < kCount; ++i)
            MultiplyMatrices4x4(&d.matrices[i], &d.matrices[kCount - 1 - i], &d.matrixResults[i]);
    });
}
BENCHMARK(BM_Matrix4x4ProductAgainstNative)->Unit(benchmark::kMillisecond);
}
