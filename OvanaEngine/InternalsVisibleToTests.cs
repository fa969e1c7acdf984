using System.Runtime.CompilerServices;

// The engine's own tests reach the GUI layout tree, which scripts do not see.
[assembly: InternalsVisibleTo("OvanaTests")]
