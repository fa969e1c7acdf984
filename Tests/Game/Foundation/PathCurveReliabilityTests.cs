using System;
using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // Paths built from random nodes, fixed seed: coincident nodes, zero
    // directions and handles, and whole paths at tiny, ordinary and huge
    // scales. Every path curve operation of the path, of each of its segments
    // and of their reversed curves is called with arguments in the ranges the
    // game uses: none throws, and every result is finite.
    [TestFixture]
    public class PathCurveReliabilityTests
    {
        const int Paths = 300;
        static readonly float[] Scales = { 1e-12f, 1e-6f, 1f, 1e6f, 1e12f };

        System.Random random;
        GizmoRecorder recorder;

        [SetUp]
        public void Seed()
        {
            random = new System.Random(9402);
            recorder = new GizmoRecorder();
        }

        [TearDown]
        public void Restore()
        {
            ObjectPlacement.Restore();
            GizmoLines.Restore();
        }

        float Between(float min, float max) { return min + (float)random.NextDouble() * (max - min); }

        Vector3 VectorIn(float extent)
        {
            return new Vector3(Between(-extent, extent), Between(-extent, extent), Between(-extent, extent));
        }

        float HandleLength(float scale)
        {
            int kind = random.Next(5);
            if (kind == 0)
                return 0f;
            // A handle so short beside the path that its tangent all but vanishes.
            if (kind == 1)
                return Between(-1f, 1f) * 1e-7f * scale;
            return Between(-5f, 5f) * scale * (kind == 2 ? 1f : 10f);
        }

        WaypointPath RandomPath(float scale)
        {
            WaypointPath path = PlainBehaviour.Make<WaypointPath>();
            path.closed = random.Next(3) == 0;
            int count = random.Next(2, 7);
            for (int i = 0; i < count; ++i)
            {
                bool coincident = i > 0 && random.Next(4) == 0;
                Vector3 position = coincident ? path.nodes[i - 1].position : VectorIn(50f * scale);
                Vector3 direction = random.Next(6) == 0 ? Vector3.zero : VectorIn(1f).normalized;
                WaypointNode node = new WaypointNode(position, direction);
                node.inLength = HandleLength(scale);
                node.outLength = HandleLength(scale);
                path.nodes.Add(node);
            }
            return path;
        }

        static bool Finite(float f) { return !float.IsNaN(f) && !float.IsInfinity(f); }

        static bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

        static void Check(bool finite, string what, int path)
        {
            if (!finite)
                Assert.Fail(what + " is not finite on path " + path);
        }

        void Exercise(IPathCurve curve, float scale, int index, string name)
        {
            float length = curve.Length;
            Check(Finite(length), name + " length", index);
            Vector3 offset = VectorIn(100f * scale);
            curve.SetOffset(offset);
            for (int call = 0; call < 8; ++call)
            {
                float t = Between(-0.5f, 1.5f);
                Check(Finite(curve.GetPoint(t)), name + " GetPoint", index);
                Check(Finite(curve.GetTangent(t)), name + " GetTangent", index);
                int steps = random.Next(0, 21);
                Check(Finite(curve.GetParameterAtFraction(Between(-0.5f, 1.5f), steps)), name + " GetParameterAtFraction", index);
                Check(Finite(curve.GetParameterAtFraction(Between(0f, 1f), 15)), name + " GetParameterAtFraction 15", index);
                float distance = Between(-1f, 1f) * length, reached;
                Vector3 point = curve.AdvanceByDistance(Between(0f, 1f), ref distance, steps, out reached);
                Check(Finite(point) && Finite(distance) && Finite(reached), name + " AdvanceByDistance", index);
                Vector3 query = offset + VectorIn(80f * scale);
                float nearest;
                point = curve.GetClosestPointSampled(query, random.Next(0, 21), out nearest);
                Check(Finite(point) && Finite(nearest), name + " GetClosestPointSampled", index);
                point = curve.GetClosestPoint(query, random.Next(-1, 13), out nearest);
                Check(Finite(point) && Finite(nearest), name + " GetClosestPoint", index);
            }
            Bounds bounds = curve.GetBounds(random.Next(-1, 21));
            Check(Finite(bounds.center) && Finite(bounds.extents), name + " GetBounds", index);
            Check(Finite(curve.GetStartPoint()) && Finite(curve.GetEndPoint()), name + " end points", index);
            recorder.lines.Clear();
            curve.DrawGizmos(random.Next(0, 30));
            foreach (GizmoRecorder.Line line in recorder.lines)
                Check(Finite(line.from) && Finite(line.to), name + " DrawGizmos", index);
            BezierCurve bezier = curve as BezierCurve;
            if (bezier != null)
                Check(Finite(bezier.GetContinuation().Length), name + " GetContinuation", index);
        }

        [Test]
        public void RandomPathsGiveFiniteResults()
        {
            for (int i = 0; i < Paths; ++i)
            {
                float scale = Scales[random.Next(Scales.Length)];
                Vector3 objectPosition = VectorIn(1000f * scale);
                ObjectPlacement.position = owner => objectPosition;
                WaypointPath path = RandomPath(scale);
                CompositeCurve built = (CompositeCurve)path.Path;
                Exercise(built, scale, i, "path");
                List<IPathCurve> curves = new List<IPathCurve>();
                foreach (PathSegment segment in built.segments)
                    curves.Add(segment.curve);
                foreach (IPathCurve curve in curves)
                {
                    Exercise(curve, scale, i, curve.GetType().Name);
                    Exercise(curve.GetReversed(), scale, i, "reversed " + curve.GetType().Name);
                }
                Exercise(built.GetReversed(), scale, i, "reversed path");
                path.SyncOffsetWithTransform();
            }
        }
    }
}
