using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OvanaEngine
{
    // Turns managed stack traces and exceptions into the engine's log text.
    // A frame reads "Namespace.Type:Method(ParamType, ParamType) (at path:line)";
    // the engine's log parses the "(at path:line)" part for the file and line.
    //
    // Sections: the literals; the project folder; extraction; post-processing; formatting.
    public class StackTraceUtility
    {
        // ---- The literals ----
        const string LineBreak = "\n";
        const string NamespaceSeparator = ".";
        const string TypeMethodSeparator = ":";
        const string OpenParenthesis = "(";
        const string CloseParenthesis = ")";
        const string ParameterSeparator = ", ";
        const string LocationOpening = " (at ";
        // The one class whose frames get no location.
        const string ExcludedTypeName = "StackTraceUtility";
        const string ExcludedNamespace = "OvanaEngine";
        const string NameMessageSeparator = ": ";
        const string RethrowPrefix = "Rethrow as ";

        // Post-processing: the runtime's own frames and texts.
        const string NativeWrapperTag = "(wrapper managed-to-native)";
        const string EngineEntryTag = "OvanaEngine.SetupCoroutine:";
        const string LocationTag = " (at ";
        const string InternalLogTag = "OvanaEngine.Debug:Internal_Log";
        const string DebugLogTag = "OvanaEngine.Debug:Log";
        const string SelfTag = "OvanaEngine.StackTraceUtility:";
        const string NoteOpening = "[";
        const string NoteClosing = "]";
        const string RawFramePrefix = "at ";
        const string RawOffsetOpening = "[0x";
        const string RemotingWrapperTag = "(wrapper remoting-invoke-with-check) ";
        // Left by the raw frame "... ()  [0x00000] in file:line" once its offset is gone.
        const string RawLocationTag = "  in ";

        static readonly string[] SystemFramePrefixes =
        {
            "System.", "Mono.", "Microsoft.", "mscorlib.", "(wrapper ", "OvanaEngine.Internal.",
        };

        // ---- The project folder ----
        static string projectFolder = "";

        public StackTraceUtility()
        {
        }

        internal static void SetProjectFolder(string folder)
        {
            projectFolder = folder;
        }

        // ---- Extraction ----
        public static string ExtractStackTrace()
        {
            StackTrace trace = new StackTrace(1, true);
            return FormatStackTrace(trace);
        }

        public static string ExtractStringFromException(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + LineBreak + stackTrace;
        }

        internal static void ExtractStringFromExceptionInternal(object exceptiono, out string message, out string stackTrace)
        {
            if (exceptiono == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptiono as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception");

            StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string traceText = "";
            while (exception != null)
            {
                if (traceText.Length == 0)
                    traceText = exception.StackTrace;
                else
                    traceText = exception.StackTrace + LineBreak + traceText;

                string name = exception.GetType().Name;
                if (exception.Message != null && exception.Message.Trim().Length != 0)
                    name = name + NameMessageSeparator + exception.Message;
                message = name;
                if (exception.InnerException != null)
                    traceText = RethrowPrefix + name + LineBreak + traceText;
                exception = exception.InnerException;
            }
            builder.Append(traceText + LineBreak);
            StackTrace current = new StackTrace(1, true);
            builder.Append(FormatStackTrace(current));
            stackTrace = builder.ToString();
        }

        // ---- Post-processing ----
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith(NativeWrapperTag, StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(EngineEntryTag, StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemFrameName(line))
                {
                    if (IsSystemFrameName(lines[i + 1]))
                        continue;
                    int location = line.IndexOf(LocationTag, StringComparison.Ordinal);
                    if (location != -1)
                        line = line.Substring(0, location);
                }
                if (line.IndexOf(InternalLogTag, StringComparison.Ordinal) != -1 ||
                    line.IndexOf(DebugLogTag, StringComparison.Ordinal) != -1 ||
                    line.IndexOf(SelfTag, StringComparison.Ordinal) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(NoteOpening, StringComparison.Ordinal) &&
                    line.EndsWith(NoteClosing, StringComparison.Ordinal))
                    continue;
                if (line.StartsWith(RawFramePrefix, StringComparison.Ordinal))
                    line = line.Remove(0, 3);

                int offset = line.IndexOf(RawOffsetOpening, StringComparison.Ordinal);
                int offsetEnd = -1;
                if (offset != -1)
                    offsetEnd = line.IndexOf(NoteClosing, offset, StringComparison.Ordinal);
                if (offset != -1 && offsetEnd > offset)
                    line = line.Remove(offset, offsetEnd - offset + 1);

                line = line.Replace(RemotingWrapperTag, "");
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');

                int rawLocation = line.LastIndexOf(RawLocationTag, StringComparison.Ordinal);
                if (rawLocation != -1)
                {
                    line = line.Remove(rawLocation, 5);
                    line = line.Insert(rawLocation, LocationOpening);
                    line = line + CloseParenthesis;
                }
                builder.Append(line + LineBreak);
            }
            return builder.ToString();
        }

        internal static bool IsSystemFrameName(object name)
        {
            string text = (string)name;
            foreach (string prefix in SystemFramePrefixes)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }

        // ---- Formatting ----
        internal static string FormatStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                string nameSpace = type.Namespace;
                if (nameSpace != null && nameSpace.Length != 0)
                {
                    builder.Append(nameSpace);
                    builder.Append(NamespaceSeparator);
                }
                builder.Append(type.Name);
                builder.Append(TypeMethodSeparator);
                builder.Append(method.Name);
                builder.Append(OpenParenthesis);
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p != 0)
                        builder.Append(ParameterSeparator);
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(CloseParenthesis);

                string file = frame.GetFileName();
                if (file != null && !(type.Name == ExcludedTypeName && type.Namespace == ExcludedNamespace))
                {
                    builder.Append(LocationOpening);
                    if (projectFolder.Length != 0 && file.StartsWith(projectFolder, StringComparison.Ordinal))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(file);
                    builder.Append(TypeMethodSeparator);
                    builder.Append(frame.GetFileLineNumber().ToString(System.Globalization.CultureInfo.InvariantCulture));
                    builder.Append(CloseParenthesis);
                }
                builder.Append(LineBreak);
            }
            return builder.ToString();
        }
    }
}
