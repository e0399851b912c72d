| The dos wrappers: every dos.library call of the game goes through one of these, each with a register
| interface of its own and one convention, a negative answer for a failure. Two pieces of behaviour live
| here rather than in the file layer above: the save-disk check before every write (it asks dos about the
| disk in DF0: and, while that disk is write-protected, shows a two-line prompt over the top of the
| picture until RETURN is pressed), and the wait after the first close that follows a write. The drive
| query fills the InfoData record kept at the end of this stretch, which also gives the free space.
|
| Every dos call has one shape: A6 saved, A6 := the dos base, a JSR to the call's vector, A6 restored.
| dos answers in D0 and leaves every other register as it was, so a wrapper saves only the registers it
| loads with the call's arguments.

| Open of the name at A0 for reading and writing (an existing file). Answers the handle in D0, or -1 when
| dos gives none; D1-D2 and A0-A1 are kept. The open as a new file below shares the part after the mode.
	at	0x414ce
R_0414ce:
	movem.l	d1-d2,-(a7)
	move.l	#MODE_READWRITE,d2
E_0414d8:
	move.l	a0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_OPEN(a6)
	movea.l	(a7)+,a6
	movem.l	(a7)+,d1-d2
	tst.l	d0
	bne.b	1f
	moveq	#-1,d0
1:	rts

| The seek hook of the open: nothing to do on this system. Answers 0 in D0.
	at	0x414fe
R_0414fe:
	moveq	#0,d0
	rts

| Does the file named at A0 exist? A shared lock of it is asked for and, when one comes back, given back at
| once. Answers in the condition codes only: Z set (N clear) when it exists, N set (Z clear) when it does
| not; V and C clear. D0-D2 and A0-A1 are kept (MOVEM leaves the condition codes alone).
R_041502:
	movem.l	d0-d2,-(a7)
	move.l	a0,d1
	moveq	#ACCESS_READ,d2
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_LOCK(a6)
	movea.l	(a7)+,a6
	tst.l	d0
	beq.b	1f
	move.l	d0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_UNLOCK(a6)
	movea.l	(a7)+,a6
	moveq	#0,d0
	bra.b	2f
1:	moveq	#-1,d0
2:	movem.l	(a7)+,d0-d2
	rts

| Close of the handle in D0; answers 0 whatever dos says. When a file was written since the last close,
| "BLANC.SND" is opened and closed again (dos ignores the close of a handle 0 it gave for a failed open)
| and the game waits until the vertical-blank handler has counted 400 ticks from 0, about eight
| seconds, before the flag is cleared. D1 and A1 are kept; D2 is 1004 after such a wait, else kept.
	at	0x4154e
R_04154e:
	move.l	d1,-(a7)
	move.l	d0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_CLOSE(a6)
	movea.l	(a7)+,a6
	tst.b	g_write_flag.l
	beq.b	2f
	move.l	#blanc_snd_name,d1
	move.l	#MODE_READWRITE,d2
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_OPEN(a6)
	movea.l	(a7)+,a6
	move.l	d0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_CLOSE(a6)
	movea.l	(a7)+,a6
	clr.w	g_tick_count.l
1:	cmpi.w	#400,g_tick_count.l
	bne.b	1b
	clr.b	g_write_flag.l
2:	move.l	(a7)+,d1
	moveq	#0,d0
	rts

| The open of the file layer's open-existing routine: the plain open above.
	at	0x415ce
R_0415ce:
	bra.w	R_0414ce

| Open of the name at A0 as a new file (dos creates it in the save folder, or empties one that is there).
| Answers the handle in D0, or -1 when dos gives none; D1-D2 and A0-A1 are kept. The file layer's create
| comes here, and it creates only a file that the existence test has reported missing.
R_0415d2:
	movem.l	d1-d2,-(a7)
	move.l	#MODE_NEWFILE,d2
	bra.w	E_0414d8

| Delete of the file named at A0. Answers 0 when dos deleted it (dos says so with a non-zero answer), -1
| when it did not. D1 and A1 are kept.
	at	0x41602
R_041602:
	move.l	d1,-(a7)
	move.l	a0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_DELETE_FILE(a6)
	movea.l	(a7)+,a6
	move.l	(a7)+,d1
	tst.l	d0
	beq.b	1f
	moveq	#1,d0
1:	subq.l	#1,d0
	rts

| Read of D1 bytes from the handle in D0 to A1. Answers dos's count in D0 (fewer at the end of the file,
| -1 for a handle dos does not know); D1 is the handle on return; D2-D3 and A1 are kept.
R_041620:
	movem.l	d2-d3,-(a7)
	move.l	d1,d3
	move.l	a1,d2
	move.l	d0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_READ(a6)
	movea.l	(a7)+,a6
	movem.l	(a7)+,d2-d3
	rts

| Write of D1 bytes from A1 to the handle in D0, after the save-disk check. Answers dos's count in D0
| (-1 for a failure); D1 is the handle on return; D2-D3 and A1 are kept. Every write, a failed one or
| one of 0 bytes included, makes the next close wait.
	at	0x41642
R_041642:
	bsr.w	R_041672
	movem.l	d2-d3,-(a7)
	move.l	d1,d3
	move.l	a1,d2
	move.l	d0,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_WRITE(a6)
	movea.l	(a7)+,a6
	movem.l	(a7)+,d2-d3
	move.b	#1,g_write_flag.l
	rts

| The save-disk check: returns once dos reports a validated (or validating) disk in use in DF0:. Without
| a disk in use it asks again at once, without end. A disk in any other state (write-protected) brings
| the prompt: the top rows of the shown picture are saved and cleared, the two lines are printed, RETURN
| is awaited (other keys are ignored), "Please wait..." replaces the prompt, 400 ticks pass, the rows are
| restored and dos is asked again. All registers are kept.
	at	0x41672
R_041672:
	movem.l	d0-d7/a0-a6,-(a7)
1:	clr.w	d0
	bsr.w	R_041866
	tst.l	(g_drive_info+ID_IN_USE).l
	beq.b	1b
	cmpi.l	#-1,(g_drive_info+ID_DISK_TYPE).l
	beq.b	1b
	move.l	(g_drive_info+ID_DISK_STATE).l,d0
	subi.l	#ID_VALIDATED,d0
	beq.b	9f
	addq.l	#ID_VALIDATED-ID_VALIDATING,d0
	bne.b	5f
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts
5:	bsr.w	R_0417c0			| the console sets its own pens at each character
	moveq	#0,d0
	moveq	#0,d1
	jsr	0x4126c
	lea	prompt_unprotect.l,a0
	jsr	0x4125e				| leaves D0 as it was but its low byte, 0: still column 0
	moveq	#1,d1
	jsr	0x4126c
	lea	prompt_return.l,a0
	jsr	0x4125e
2:	jsr	R_041144.l
	cmpi.b	#13,d0
	bne.b	2b
	moveq	#0,d0
	moveq	#0,d1
	jsr	0x4126c
	lea	prompt_wait.l,a0
	jsr	0x4125e
	moveq	#1,d1
	jsr	0x4126c
	lea	prompt_blank.l,a0
	jsr	0x4125e
	clr.w	g_tick_count.l			| 400 vertical blanks from now
3:	cmpi.w	#400,g_tick_count.l
	bne.b	3b
	bsr.w	R_04180e
	bra.w	1b

| The prompt's lines, each 34 characters so that it covers the one before on its row.
	at	0x41732
prompt_unprotect:
	.asciz	"Please, unprotect the disk, then  "
prompt_return:
	.asciz	"press RETURN.                     "
prompt_wait:
	.asciz	"Please wait...                    "
prompt_blank:
	.asciz	"                                  "

| Saves the top 18 rows of the five shown planes to the prompt's save area and clears them: 360 times,
| the next word of plane 0, 1, 2, 3 and 4 in turn goes to the next word of the area. The area starts at
| the mask buffer and runs 3,600 bytes on into the mirror buffer; both are scratch of the image drawer.
| All registers are kept.
	at	0x417c0
R_0417c0:
	movem.l	d0/a0-a5,-(a7)
	bra.b	2f
| What the save and the restore both start with: planes 0 to 4 of the shown PlaneList in A1, A2, A3, A4
| and A0, the save area in A5, and in D0 the count of word groups less one for DBRA.
E_0417c6:
	movea.l	g_front_planes.l,a0
	movea.l	(a0)+,a1
	movea.l	(a0)+,a2
	movea.l	(a0)+,a3
	movea.l	(a0)+,a4
	movea.l	(a0),a0
	movea.l	g_mask_buffer.l,a5
	move.w	#359,d0
	rts
2:	bsr.b	E_0417c6
1:	move.w	(a1),(a5)+
	clr.w	(a1)+
	move.w	(a2),(a5)+
	clr.w	(a2)+
	move.w	(a3),(a5)+
	clr.w	(a3)+
	move.w	(a4),(a5)+
	clr.w	(a4)+
	move.w	(a0),(a5)+
	clr.w	(a0)+
	dbra	d0,1b
	movem.l	(a7)+,d0/a0-a5
	rts

| Copies the saved rows back, word by word in the order they were saved. All registers are kept.
	at	0x4180e
R_04180e:
	movem.l	d0/a0-a5,-(a7)
	bsr.w	E_0417c6
1:	move.w	(a5)+,(a1)+
	move.w	(a5)+,(a2)+
	move.w	(a5)+,(a3)+
	move.w	(a5)+,(a4)+
	move.w	(a5)+,(a0)+
	dbra	d0,1b
	movem.l	(a7)+,d0/a0-a5
	rts

| The drive hook: selecting a drive (D0 = 0, 1, 2) or asking which is selected (D0 = -1) needs nothing
| on this system; D0 comes back as it was, and every other register.
	at	0x41848
R_041848:
	rts

| Free space of the drive in D0.b (as for the drive query): the free blocks times the bytes of a block,
| divided by 1,000 by the unsigned word division, so the thousands are in the low word of D0 and the
| remainder in the high word. The query's answer is not looked at: a drive that cannot be locked is
| measured by what the record still holds. All registers but D0 are kept.
R_04184a:
	bsr.w	R_041866
	move.l	(g_drive_info+ID_NUM_BLOCKS).l,d0
	sub.l	(g_drive_info+ID_NUM_BLOCKS_USED).l,d0
	mulu.w	(g_drive_info+ID_BYTES_PER_BLOCK+2).l,d0
	divu.w	#1000,d0
	rts

| The drive query: D0.b = 1 names "DF1:", 2 "DH0:", any other value "DF0:". A shared lock of the drive
| is asked for; without one, D0.w := -1 and the record is left as it was. With one, the lock is kept in
| g_drive_lock, dos Info fills g_drive_info and the lock is given back; D0 then carries nothing.
| D1-D2 and A0 are kept.
R_041866:
	movem.l	d1-d2/a0,-(a7)
	lea	drive_df0.l,a0
	cmpi.b	#1,d0
	bne.b	1f
	lea	drive_df1.l,a0
1:	cmpi.b	#2,d0
	bne.b	2f
	lea	drive_dh0.l,a0
2:	move.l	a0,d1
	moveq	#ACCESS_READ,d2
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_LOCK(a6)
	movea.l	(a7)+,a6
	tst.l	d0
	bne.b	3f
	move.w	#-1,d0
	bra.b	4f
3:	move.l	d0,g_drive_lock.l
	move.l	g_drive_lock.l,d1
	move.l	#g_drive_info,d2
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_INFO(a6)
	movea.l	(a7)+,a6
	move.l	g_drive_lock.l,d1
	move.l	a6,-(a7)
	movea.l	g_dos_base.l,a6
	jsr	LVO_UNLOCK(a6)
	movea.l	(a7)+,a6
4:	movem.l	(a7)+,d1-d2/a0
	rts

| The drive names of the query.
	at	0x418f2
drive_df0:
	.asciz	"DF0:"
drive_df1:
	.asciz	"DF1:"
drive_dh0:
	.asciz	"DH0:"

| The InfoData record dos fills for the drive query, on a long-word boundary.
	at	0x41904
g_drive_info:
	.space	36
