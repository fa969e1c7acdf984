// One benchmark run's frame rates (frames a second).
public struct FpsData
{
    public float average;
    public float minimum;
    public float maximum;

    public FpsData(float average, float minimum, float maximum)
    {
        this.average = average;
        this.minimum = minimum;
        this.maximum = maximum;
    }
}
