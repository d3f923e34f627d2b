# Longer time limits for the tests named here (see tests/CMakeLists.txt); read by CTest after the
# test executables' discovered tests are defined.
foreach(_walk RandomOperationsKeepTheTreeAndTheModelEqual RandomOperationsAfterARebuildKeepTheTreeAndTheModelEqual)
  foreach(_len 8 14 19 37)
    set_tests_properties("KeyLengths/BTree2Model.${_walk}/KeyLen${_len}  # GetParam() = ${_len}" PROPERTIES TIMEOUT 1800)
  endforeach()
endforeach()

# The tests that take longest (a spreadsheet program started for each file they read back, a walk
# over every menu) start first: on a machine of two cores, one started last would run alone at
# the end while the other core waits.
foreach(_long Report02FileTest.LibreOfficeReadsTheAccountsInEveryFormat ReportFileTest.LibreOfficeShowsTheSameCells
              RateExportTest.LibreOfficeReadsEveryFormatBack MenuWalk.EveryEnabledItemCanBeChosenInEveryView
              ActExportTest.FilesReadBackByOtherPrograms
              CompareReportTest.BudgetAgainstActualAgreesWithTheJournalAndTheBudgetsAndEveryClickAddsUp
              CashFlowAbcDrillTest.CashFlowClicksListTheirEntriesAndItsFileShowsItsAmounts
              CompareReportTest.PeriodComparisonAgreesWithBothPeriodsAndEachClickListsItsPeriod
              ExportReadBackTest.CsvTextsComeBackAsStoredAndSpreadsheetsTakeThemAsText
              CashFlowAbcDrillTest.AbcClicksListTheirEntriesAndItsFileShowsItsAmounts
              BTree2Bulk.RecordsAppendedInRunsEqualRecordsAppendedOneAtATime
              RegisterResultsTest.RegistersAndViewerTableOfAGeneratedJournalStayAsTheyWere)
  set_tests_properties(${_long} PROPERTIES COST 1000)
endforeach()
