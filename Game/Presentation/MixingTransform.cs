using System;
using System.Collections.Generic;
using OvanaEngine;

// One transform that restricts a clip, kept with its path below the
// library's object so that a copy on another character finds its own.
[Serializable]
public class MixingTransform
{
    // May be unset.
    public Transform transform;
    // Names from the library's object down to the transform, joined by PathSeparator.
    public string path = "";
    public bool recursive = true;

    internal const string PathSeparator = "/";

    public MixingTransform()
    {
    }

    // The other's path and flag, resolved against this library.
    public MixingTransform(MixingTransform other, AnimationLibrary library)
    {
        path = other.path;
        recursive = other.recursive;
        Resolve(library);
    }

    // The path from the transform up to, not including, the root; it stops at a missing parent.
    public void UpdatePath(Transform root)
    {
        List<string> names = new List<string>();
        for (Transform step = transform; step != null && step != root; step = step.parent)
            names.Insert(0, step.name);
        path = string.Join(PathSeparator, names.ToArray());
    }

    // An unset transform is looked up by its path below the library's object.
    public void Resolve(AnimationLibrary library)
    {
        if (transform == null && !string.IsNullOrEmpty(path))
            transform = library.transform.Find(path);
    }
}
