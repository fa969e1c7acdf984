// Which counter an objective sums; any other value measures 0.
public enum ObjectiveMeasure
{
    CreditedStrikes = 0,
    AllHits = 1,
    Grabs = 2,
}
