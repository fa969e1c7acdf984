// An item that carries its own weight for CommonUtil.WeightedRandom.
public interface IWeighted
{
    float GetWeight();
}
