# Read by ctest after the test lists: the cases that run longest (in either suite) get the highest
# COST, so a run without the timings of an earlier one (a fresh build) starts them first, longest
# first, and ends on the short ones. A name not in the suite run is passed over.
set(cost 100000)
foreach(test IN ITEMS
    Journeys.CrawlFromAFirstStartThroughTheTutorialAndItsLaunchReachesItsScreensAndKeepsTheInvariants
    Journeys.ADeadUnlockAfterAPageTurnOfTheBallsTabIsReportedByTheBallsTabsCrawl
    Journeys.TheStoresBallsTabOverBothPagesAndEveryChoiceKeepsTheInvariants
    Journeys.TheBackKeyAndEachButtonInsideEveryScreenChangeNearTheTitleKeepTheInvariants
    Journeys.CrawlFromAPlayerAtTheTopLevelReachesItsScreensAndKeepsTheInvariants
    Journeys.TheStoresShoesTabOverEveryChoiceKeepsTheInvariants
    Journeys.TheStoresTeamsTabOverBothPagesAndEveryChoiceKeepsTheInvariants
    Journeys.TheOnlineResultAndItsWayOutWithTheOpponentLeavingAtEachPointKeepTheInvariants
    Journeys.TheStoresDunksTabOverEveryChoiceKeepsTheInvariants
    Journeys.TheOnlineResultsRematchNewOpponentAndQuitWithTheOpponentStayingKeepTheInvariants
    Journeys.CrawlFromAPlayerAtTheHighestLevelAnItemAsksForReachesItsScreensAndKeepsTheInvariants
    Journeys.CrawlFromAPlayerWhoWonTheRareTeamsReachesItsScreensAndKeepsTheInvariants
    HeadlessGames.HotspotsGamesPlayToTheirOwnEndTheSameWayForTheSameSeed
    ArcadeBots.FourBotsPlayAWholeGameToTheBuzzerAndTheSameSeedReplaysIt
    OnlineMatch.RobotFingersPlayTheShootoutToTheBuzzerBothAgreeThenRematchAndOneLeaves
    LossyOnlineMatch.ALossyJitteryLinkStillEndsTheShootoutWithScoresBothAgreeOn
    "Windows/LogoPictures.TheEmblemIsAPictureWithNoFlatBlockAroundIt/(800, 600)"
    SeriesScenario.FiveMatchesFromThePreMatchScreenToTheSeasonCardWithTheBestRecordSaved
    Journeys.CrawlFromAPlayerMidTeamMatchSeriesReachesItsScreensAndKeepsTheInvariants
    Journeys.CrawlFromAPlayerOneGameShortOfALevelUpReachesItsScreensAndKeepsTheInvariants
    Journeys.CrawlFromAFreshPlayerReachesItsScreensAndKeepsTheInvariants
    Journeys.CrawlFromAPlayerWithEverythingUnlockedReachesItsScreensAndKeepsTheInvariants
    Journeys.EveryStateWithinReachOfTheTitleKeepsTheInvariants
    Journeys.CrawlFromARichPlayerReachesItsScreensAndKeepsTheInvariants
    ShippedLookups.EveryGameTypeAndTheTitleTourLogNoFailedLookup
    Journeys.ChainAHotspotsGamePlayedToItsResultThenItsScoresAndAReplay
    Journeys.ChainAHotspotsGameRetriedFromThePauseScreen
    Journeys.ChainAHotspotsGameQuitMidRound
    Journeys.ChainScoresAfterAPracticeGame
    TitlePictures.EveryTitleMenuAndStoreTabForTheGallery
    HotspotsFromTheTitle.AGameStartedByTheTitlesHotspotsEntryPlaysToItsEndAndKeepsItsScore
    HostilePeer.AFloodOfAnyMessageThatLeavesALineLogsAFewLinesASecondWithACountOfTheRest
    Tour.AnOnlineShootoutAgainstASecondCopyIsPlayedFromTheTitleToTheEndScreen
    UnwatchedGames.TheSameSeedPlaysTheSameGameWatchedAndUnwatchedSeed4
    UnwatchedGames.TheSameSeedPlaysTheSameGameWatchedAndUnwatchedSeed9
    Journeys.RandomWalksThroughGamesAndMenusKeepTheInvariants
    HeadlessGames.TheSameSeedPlaysTheSameArcadeGamesByteForByte
    HeadlessGames.TiedArcadeGamesOfASessionPlayOnToTheNextBasketAndEnd
    HeadlessGames.TheSameSeedPlaysTheSameOneOnOneGamesByteForByte
    HeadlessGames.TheSameSeedPlaysTheSamePracticeGamesByteForByte
    HeadlessGames.TheSameSeedPlaysTheSameTutorialByteForByte
    StoreArt.TeamLogosShoesDunkIconsAndBallsShowInTheirItemsColoursOnTheirCards
    CoinPixels.TheCoinIsRoundAndItsGlintOnlyEverAddsLight)
  set_tests_properties("${test}" PROPERTIES COST ${cost})
  math(EXPR cost "${cost} - 1000")
endforeach()
