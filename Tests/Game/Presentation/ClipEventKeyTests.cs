using System.Collections.Generic;
using NUnit.Framework;

namespace GameTests.Presentation
{
    // The key of the clip-event registry keeps message, parameter and time
    // apart: texts that join to one string are still two events.
    [TestFixture]
    public class ClipEventKeyTests
    {
        static AnimationEntry.EventKey Key(string function, string parameter, float time)
        {
            return new AnimationEntry.EventKey(function, parameter, time);
        }

        [Test]
        public void JoinedTextsThatMatchAreTwoEvents()
        {
            Assert.AreNotEqual(Key("ab", "c", 0.5f), Key("a", "bc", 0.5f));
            HashSet<AnimationEntry.EventKey> keys = new HashSet<AnimationEntry.EventKey> {
                Key("ab", "c", 0.5f), Key("a", "bc", 0.5f), Key("abc", "", 0.5f) };
            Assert.AreEqual(3, keys.Count);
        }

        [Test]
        public void TheSameTriggerIsOneEvent()
        {
            Assert.AreEqual(Key("OnStep", "left", 0.25f), Key("OnStep", "left", 0.25f));
            Assert.AreEqual(Key("OnStep", "left", 0.25f).GetHashCode(), Key("OnStep", "left", 0.25f).GetHashCode());
            // An unset text is the empty one.
            Assert.AreEqual(Key(null, null, 0f), Key("", "", 0f));
        }

        [Test]
        public void TimesTellEventsApart()
        {
            Assert.AreNotEqual(Key("OnStep", "", 0.25f), Key("OnStep", "", 0.75f));
            // Times whose default text forms could match are still apart.
            Assert.AreNotEqual(Key("OnStep", "", 0.1f), Key("OnStep", "", 0.100000009f));
        }
    }
}
