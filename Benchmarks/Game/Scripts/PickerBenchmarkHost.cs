using System.Collections.Generic;
using OvanaEngine;

// Character model pickers made many at once, waiting for their start; and
// the floor they are judged by, the same count of bare Instantiate calls of
// one model. The copies of either are destroyed between rounds.
public class PickerBenchmarkHost : MonoBehaviour
{
    GameObject firstModel;
    GameObject secondModel;
    readonly List<GameObject> made = new List<GameObject>();

    // Two models as a scene's prefabs are: a root with its model link.
    public bool Make()
    {
        firstModel = new GameObject("Benchmark First Model");
        firstModel.AddComponent<ModelLink>();
        secondModel = new GameObject("Benchmark Second Model");
        secondModel.AddComponent<ModelLink>();
        return firstModel.GetComponent<ModelLink>() != null && secondModel.GetComponent<ModelLink>() != null;
    }

    // Pickers on objects of their own, their start to come.
    public void AddPickers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GameObject holder = new GameObject("Benchmark Villager");
            holder.transform.position = new Vector3(i, 0f, 0f);
            CharacterModelPicker picker = holder.AddComponent<CharacterModelPicker>();
            picker.firstModel = firstModel;
            picker.secondModel = secondModel;
            made.Add(holder);
        }
    }

    // Whether every picker of the last batch made its model.
    public bool PickersDressed()
    {
        foreach (GameObject holder in made)
            if (holder.transform.childCount != 1)
                return false;
        return made.Count > 0;
    }

    public void InstantiateBare(int count)
    {
        for (int i = 0; i < count; ++i)
            made.Add((GameObject)Object.Instantiate(firstModel, new Vector3(i, 0f, 0f), Quaternion.identity));
    }

    public void DestroyMade()
    {
        foreach (GameObject copy in made)
            Object.Destroy(copy);
        made.Clear();
    }
}
