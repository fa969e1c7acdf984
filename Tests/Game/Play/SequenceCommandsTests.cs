using System.Collections.Generic;
using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Play
{
    // The commands that need no engine: each logs its own text, and the
    // switch commands log before they flip the HUD switch. The others run
    // in the player's test scene.
    [TestFixture]
    public class SequenceCommandsTests
    {
        readonly List<string> lines = new List<string>();

        [SetUp]
        public void RecordLog()
        {
            lines.Clear();
            // Each line with the switch as it stood when the line was written.
            GameLog.info = message => lines.Add(message + " | " + StaticSwitch.showHud);
        }

        [TearDown]
        public void Restore()
        {
            GameLog.Restore();
            StaticSwitch.showHud = true;
        }

        [Test]
        public void TheSwitchCommandsLogBeforeTheyFlipTheSwitch()
        {
            SequenceCommands commands = PlainBehaviour.Make<SequenceCommands>();
            StaticSwitch.showHud = true;
            commands.SwitchOff();
            Assert.IsFalse(StaticSwitch.showHud);
            commands.SwitchOff();
            Assert.IsFalse(StaticSwitch.showHud, "off stays off");
            commands.SwitchOn();
            Assert.IsTrue(StaticSwitch.showHud);
            commands.LogNote();
            Assert.IsTrue(StaticSwitch.showHud, "a note changes nothing");
            CollectionAssert.AreEqual(new[] {
                GameConstants.Logs.CommandSwitchOff + " | True",
                GameConstants.Logs.CommandSwitchOff + " | False",
                GameConstants.Logs.CommandSwitchOn + " | False",
                GameConstants.Logs.CommandLogNote + " | True",
            }, lines);
        }

        [Test]
        public void EveryCommandHasATextOfItsOwn()
        {
            string[] texts = {
                GameConstants.Logs.CommandLogNote, GameConstants.Logs.CommandLoadTextTable,
                GameConstants.Logs.CommandSwitchOn, GameConstants.Logs.CommandSwitchOff,
                GameConstants.Logs.CommandLoadNextLevelAdditive, GameConstants.Logs.CommandTimeNormal,
                GameConstants.Logs.CommandTimeStop, GameConstants.Logs.CommandTimeResume,
                GameConstants.Logs.CommandReturnToMenu,
            };
            CollectionAssert.AllItemsAreUnique(texts);
            foreach (string text in texts)
                Assert.IsNotEmpty(text);
        }
    }
}
