using System;
using System.Collections.Generic;
using System.Threading;
using NUnit.Framework;

namespace GameTests.Interface
{
    // Subscriptions from four threads at once on one event, under the hub's
    // one lock: no change is lost. Without the lock two threads that read the
    // same list and both write back lose one change, and an entry is left
    // behind or comes back.
    [TestFixture]
    public class GameEventsThreadTests
    {
        const int Threads = 4;
        const int HandlersPerThread = 100000;
        // Each thread adds a batch of its handlers and then removes them, so
        // the list always holds entries of every thread.
        const int Batch = 16;

        [TearDown]
        public void EveryListBackToItsBuiltInHandler()
        {
            HubLists.Reset();
        }

        class Listener
        {
            public void OnPathCompleted() {}
        }

        [Test]
        public void FourThreadsAddingAndRemovingAtOnceLeaveOnlyTheBuiltInHandler()
        {
            Barrier start = new Barrier(Threads + 1);
            Exception[] failures = new Exception[Threads];
            int raisesDuring = 0;
            Thread[] threads = new Thread[Threads];
            for (int t = 0; t < Threads; ++t)
            {
                int index = t;
                threads[t] = new Thread(() =>
                {
                    try
                    {
                        // Distinct handlers: one listener object each.
                        Listener[] listeners = new Listener[HandlersPerThread];
                        for (int i = 0; i < HandlersPerThread; ++i)
                            listeners[i] = new Listener();
                        start.SignalAndWait();
                        for (int first = 0; first < HandlersPerThread; first += Batch)
                        {
                            int end = Math.Min(first + Batch, HandlersPerThread);
                            for (int i = first; i < end; ++i)
                                GameEvents.PathCompleted += listeners[i].OnPathCompleted;
                            for (int i = first; i < end; ++i)
                                GameEvents.PathCompleted -= listeners[i].OnPathCompleted;
                        }
                    }
                    catch (Exception e)
                    {
                        failures[index] = e;
                    }
                });
                threads[t].Start();
            }
            start.SignalAndWait();
            // Raises take no lock and always meet a whole list while the lists change.
            while (Array.Exists(threads, thread => thread.IsAlive))
            {
                GameEvents.RaisePathCompleted();
                ++raisesDuring;
            }
            foreach (Thread thread in threads)
                thread.Join();

            foreach (Exception failure in failures)
                Assert.IsNull(failure, "a subscribing thread threw");
            Assert.Greater(raisesDuring, 0, "raises ran while the threads subscribed");
            Delegate[] left = HubLists.Of("PathCompleted");
            Assert.AreEqual(1, left.Length, "entries left after every add was matched by a remove");
            Assert.IsTrue(HubLists.IsBuiltIn(left[0]), "the one entry left is the built-in handler");
        }
    }
}
