using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace OvanaEngine
{
    // A text writer into the engine's console: installed as the class
    // library's console output, everything scripts print reaches the log.
    public class OvanaLogWriter : TextWriter
    {
        public OvanaLogWriter()
        {
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToOvanaLog(string s);

        public override void Write(char value)
        {
            WriteStringToOvanaLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToOvanaLog(s);
        }

        public static void Init()
        {
            Console.SetOut(new OvanaLogWriter());
        }
    }

    // The second entry that installs the writer.
    public sealed class OvanaLogWriterInstaller
    {
        public static void Init()
        {
            OvanaLogWriter.Init();
        }
    }
}
