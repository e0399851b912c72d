| The music statements that start a song under its volume envelope, and the one that fades it out; and
| what an unload leaves of the sound: the music and the samples whose data moves are stopped.

| $AC MUSICG: MUSIC with the sound from the global bank.
	at	0x456d4
R_0456d4:
	move.b	#1,g_use_global_bank.l
	bra.w	E_0456e6

| $95 MUSIC E1 sound, E2 volume, E3 tempo, E4 fade-in ticks - 1, E5 hold ticks, E6 fade-out ticks - 1:
| sets up the envelope of song E1 of the instance's own bank (from volume 0 up to E2's low byte, held,
| then down to the stop) with the tempo E3 and starts the song, silent, at that tempo; a song of type 3
| sets up the envelope only. A sound that is no song changes nothing, its operands read all the same.
| The envelope is armed last, when everything it reads is in place.
R_0456e0:
	clr.b	g_use_global_bank.l
E_0456e6:
	bsr.w	R_045eba
	bsr.w	R_045526
	move.l	a0,-(a7)			| the sound
	move.b	(a0),d0				| its type: 0 and 3 are songs
	beq.b	2f
	cmpi.b	#3,d0
	beq.b	2f
	move.w	#4,-(a7)			| no song: the five other operands are read and dropped
1:	bsr.w	R_045eba
	subq.w	#1,(a7)
	bpl.b	1b
	addq.l	#6,a7
	rts
2:	addq.l	#SONG_EVENTS,a0
	move.l	a0,g_song_start.l
	bsr.w	R_045eba
	clr.l	g_music_volume.l		| the volume and the target
	move.b	d7,g_music_target.l		| the target's whole part
	bsr.w	R_045eba
	move.b	d7,g_music_tempo.l
	bsr.w	R_045eba
	addq.w	#1,d7
	move.w	d7,g_music_fade_in.l
	bsr.w	R_045eba
	move.w	d7,g_music_hold.l
	bsr.w	R_045eba
	addq.w	#1,d7
	move.w	d7,g_music_fade_out.l
	bsr.w	E_0454da			| the fade steps
	movea.l	(a7)+,a0
	tst.b	(a0)
	bne.b	3f
	move.b	g_music_tempo.l,d0
	moveq	#0,d1				| the volume: the envelope starts from 0
	movea.l	g_song_start.l,a1
	lea	g_instruments.l,a0
	bsr.w	R_049180			| start the song
	bra.b	4f
3:	bsr.w	R_049a3a			| a song of type 3 is not started
4:	move.b	#1,g_music_active.l
	rts

| What an unload leaves of the sound. D6 = the first byte of the resource memory that the unload frees or
| moves down; every address from there up is wrong afterwards, and neither the music player nor the
| sample channels would follow. The music stops, its envelope with it, when its song's next event or the
| instrument of one of its channels lies there; every channel whose sample lies there is stopped.
| Keeps every register.
stop_moved_sounds_045780:
	movem.l	d0/d3/a0/a3,-(a7)
	tst.b	g_sequencer_running.l
	bpl.b	3f
	cmp.l	g_music_player+MP_READ_PTR.l,d6
	bls.b	2f
	lea	g_music_samples.l,a0
	moveq	#2,d0
1:	cmp.l	(a0)+,d6
	dbls	d0,1b
	bhi.b	3f
2:	bsr.w	R_0491a8			| stop the song
	clr.b	g_music_active.l
3:	lea	g_voices.l,a3
	moveq	#0,d3
4:	cmp.l	g_channel_state-g_voices+CHAN_DATA(a3),d6
	bhi.b	5f
	bsr.w	R_04905a			| it stops only a sample
5:	lea	VOICE_BYTES(a3),a3
	addq.w	#1,d3
	cmpi.w	#4,d3
	blt.b	4b
	movem.l	(a7)+,d0/d3/a0/a3
	rts

| $96 MUSICFADE E1 fade-out ticks - 16: the running envelope holds for one tick and then fades the
| current volume out over E1 + 16 ticks to the stop. The fade-in step keeps its value.
	at	0x457d4
R_0457d4:
	bsr.w	R_045eba
	addi.w	#16,d7
	move.w	d7,g_music_fade_out.l
	clr.w	g_music_fade_in.l
	move.w	#1,g_music_hold.l
	move.w	d7,d1
	beq.b	1f
	move.w	g_music_volume.l,d0
	ext.l	d0
	divu.w	d1,d0				| an overflow leaves the volume whole
	move.w	d0,g_music_fade_out_step.l
1:	rts
