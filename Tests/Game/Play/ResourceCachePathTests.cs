using NUnit.Framework;

namespace GameTests.Play
{
    // The pictures' resource paths: the pattern's three numbered
    // placeholders filled with the folder, the language and the key, in
    // that order, wherever they stand and however often; the rest of the
    // pattern kept as written.
    [TestFixture]
    public class ResourceCachePathTests
    {
        [TestCase("{0}/{1}/{2}", "Pictures/fr/title")]
        [TestCase("{2}-{1}-{0}", "title-fr-Pictures")]
        [TestCase("img_{1}.{0}:{2}{2}", "img_fr.Pictures:titletitle")]
        [TestCase("fixed", "fixed")]
        public void ThePlaceholdersTakeFolderLanguageAndKey(string pattern, string path)
        {
            Assert.AreEqual(path, ResourceCache.ResourcePath(pattern, "Pictures", "fr", "title"));
        }

        [Test]
        public void TheGamesPathIsItsPatternOverItsFolder()
        {
            Assert.AreEqual(GameConstants.Resources.PictureFolder + "/en/badge", ResourceCache.PathFor("en", "badge"));
        }
    }
}
