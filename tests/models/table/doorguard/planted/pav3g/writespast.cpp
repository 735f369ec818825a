// Engine()->Set(block.mFPGAID, block.mBlockID) in a comment is no write.
void WritesPast(CCmdEngine* engine, CCmdEngine& other, CConfigBlockIF& block)
{
    engine->Set(block.mFPGAID, block.mBlockID);
    other.SetFPGA(block.mFPGAID, block.mBlockID);
    Engine()->Flush(block.mFPGAID, block.mBlockID);
    Write(block);
    mPendingWrite->Flush();
}
